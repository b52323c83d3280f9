// The shipped bot-name lists and the tip keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/match/StringDatabase.h"

namespace {

// Checks the bot-name lists, the fallbacks for missing or bad files, and the loading tips. The
// lists come from files under the application's data path, which is global, so a new path is
// followed by a Reload before the lists are read. SetUp and TearDown both go back to the shipped
// content, because one test points the path at a temporary directory. Each list is one
// comma-separated string that Split cuts into names.
class StringDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::Application::set_dataPath(std::string(VORL_SOURCE_DIR) + "/content");
        StringDatabase::Reload();
    }
    void TearDown() override {
        engine::Application::set_dataPath(std::string(VORL_SOURCE_DIR) + "/content");
        StringDatabase::Reload();
        engine::Log::SetConsole(true);
    }
};

}  // namespace

TEST_F(StringDatabaseTest, ShippedListsHaveTheirSizesAndNoEmptyNames) {
    const std::pair<const std::string*, size_t> lists[] = {{&StringDatabase::LIST_NAME(), 1182},
                                                           {&StringDatabase::LIST_NAME_CHINESE(), 432},
                                                           {&StringDatabase::LIST_NAME_JAPANESE(), 574}};
    for (auto [list, size] : lists) {
        auto names = StringDatabase::Split(*list);
        EXPECT_EQ(names.size(), size);
        for (auto& n : names) EXPECT_FALSE(n.empty());
        // Split drops empty pieces, so the loop above cannot notice a doubled comma; the raw
        // string has to be searched.
        EXPECT_EQ(list->find(",,"), std::string::npos);
    }
}

TEST_F(StringDatabaseTest, BotNamesJoinTheLanguageListToTheLatinOne) {
    // A language without a list of its own, such as French, gets just the Latin names. Chinese
    // gets 1182 + 432 = 1614.
    const std::pair<const char*, size_t> cases[] = {
        {"English", 1182}, {"French", 1182}, {"Chinese", 1182 + 432}, {"Japanese", 1182 + 574}};
    for (auto [lang, size] : cases) EXPECT_EQ(StringDatabase::BotNames(lang).size(), size) << lang;
    auto ja = StringDatabase::BotNames("Japanese");
    // The last name is the Japanese list's last, so the language's names follow the Latin ones.
    EXPECT_EQ(ja.back(), StringDatabase::Split(StringDatabase::LIST_NAME_JAPANESE()).back());
}

TEST_F(StringDatabaseTest, MissingOrBadFilesFallBackWithAWarning) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / (std::string("vorl-names-").append(std::to_string(::getpid())));
    fs::create_directories(dir / "data/bot_names");
    // Covers a Windows line end, a blank line, padding and a name with a comma. The comma is the
    // list's separator, so that name is left out and "Ann Bee,Zed" remains.
    std::ofstream(dir / "data/bot_names/latin.txt") << "Ann Bee\r\n\n  Zed  \nbad,name\n";
    // This file exists but holds no names, while the Japanese one is not written at all; both must
    // still give a list that is not empty.
    std::ofstream(dir / "data/bot_names/chinese.txt") << "\n\n";
    engine::Application::set_dataPath(dir.string());
    StringDatabase::Reload();
    engine::LogCapture log;
    EXPECT_EQ(StringDatabase::LIST_NAME(), "Ann Bee,Zed");
    EXPECT_TRUE(log.Contains("[StringDatabase]", engine::LogLevel::Warning));
    EXPECT_FALSE(StringDatabase::Split(StringDatabase::LIST_NAME_CHINESE()).empty());
    EXPECT_FALSE(StringDatabase::Split(StringDatabase::LIST_NAME_JAPANESE()).empty());
    // Two Latin names from the file plus at least one fallback name.
    EXPECT_GE(StringDatabase::BotNames("Chinese").size(), 3u);
    fs::remove_all(dir);
}

TEST_F(StringDatabaseTest, TipsAreTheElevenKeysInOrder) {
    ASSERT_EQ(StringDatabase::LIST_TIPS.size(), 11u);
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(StringDatabase::LIST_TIPS[i], std::string("TXT_LOADING_TIPS_").append(std::to_string(i)));
}

TEST(StringDatabaseSplit, DropsEmptyPieces) {
    // Only commas separate, so the space inside "b c" stays.
    EXPECT_EQ(StringDatabase::Split(",a,,b c,"), (std::vector<std::string>{"a", "b c"}));
    EXPECT_TRUE(StringDatabase::Split("").empty());
}
