/*
 * Loads a folder of language tables and checks text lookup, the choice of language, the change
 * event and components that follow it. Localization is static, so tables, language and subscribers
 * outlive a test unless they are cleared. The usual order is LoadFolder, then SetLanguage, then
 * lookups, which read only the current language's table. SetLanguage also drives the event through
 * which enabled components get their new entry.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/text/Formatter.h"
#include "engine/text/Language.h"
#include "engine/text/Localization.h"

using namespace engine;

namespace {

const std::string FIXTURES = std::string(VORL_SOURCE_DIR) + "/tests/engine/text/fixtures/localization";

// Empties the tables and the language setting on both sides of a test, so that none depends on
// what ran before it. The console is muted because loading the fixtures logs an error and a
// warning on purpose.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Localization::Clear();
        Localization::SetLanguage("");
    }
    void TearDown() override {
        Localization::Clear();
        Localization::SetLanguage("");
        Log::SetConsole(true);
    }
};

// The false result means that something failed, not that nothing was loaded: the German table is
// dropped as a whole, while the bad entry costs only itself and a warning. The three good
// languages remain usable.
TEST_F(LocalizationTest, LoadsEveryGoodFileAndReportsTheBadOne) {
    LogCapture log;
    EXPECT_FALSE(Localization::LoadFolder(FIXTURES));
    EXPECT_TRUE(log.Contains("German", LogLevel::Error));
    EXPECT_TRUE(log.Contains("TXT_BAD", LogLevel::Warning));
    EXPECT_EQ(Localization::languages(), (std::vector<std::string>{"Chinese", "English", "French"}));
    EXPECT_FALSE(Localization::LoadFolder(FIXTURES + "/missing"));
}

TEST_F(LocalizationTest, MissingTextsFallBackToTheKey) {
    // The result is ignored here because the broken German file makes it false every time.
    Localization::LoadFolder(FIXTURES);
    Localization::SetLanguage("French");
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
    EXPECT_EQ(Localization::GetTranslation("TXT_PLAY"), "Jouer");
    // In English only: not borrowed from English, the key shows.
    EXPECT_EQ(Localization::GetTranslation("TXT_ONLY_ENGLISH"), "TXT_ONLY_ENGLISH");
    EXPECT_EQ(Localization::GetTranslation("TXT_NOWHERE"), "TXT_NOWHERE");
    EXPECT_EQ(Localization::GetTranslation("TXT_BAD"), "TXT_BAD");  // skipped entry
    EXPECT_EQ(Localization::GetTranslation("TXT_EMPTY"), "");      // an empty text is a text
    // A translated text can itself be a format, with the rank filled in after the lookup.
    EXPECT_EQ(Formatter::Format(Localization::GetTranslation("TXT_RANK"), 7), "Rang 7");
    std::string text;
    // GetTranslation cannot tell a missing key from a text equal to its key; this form can.
    EXPECT_FALSE(Localization::TryGetTranslation("TXT_NOWHERE", text));
    // With no table at all every key shows as itself.
    Localization::Clear();
    EXPECT_EQ(Localization::GetTranslation("TXT_PLAY"), "TXT_PLAY");
}

// A setting without a loaded table falls back to English, as German does because its file failed
// to load. The two Chinese variants share the one Chinese table, and case is ignored.
TEST_F(LocalizationTest, LanguageSelection) {
    Localization::LoadFolder(FIXTURES);
    struct Case {
        const char* setting;
        const char* current;
    };
    const Case cases[] = {
        {"French", "French"},  {"french", "French"},           {"German", "English"},
        {"Chinese", "Chinese"}, {"ChineseSimplified", "Chinese"}, {"ChineseTraditional", "Chinese"},
        {"Unknown", "English"},
    };
    for (const Case& c : cases) {
        Localization::SetLanguage(c.setting);
        EXPECT_EQ(Localization::CurrentLanguage(), c.current) << c.setting;
    }
    // No setting: the system locale.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "fr_FR.UTF-8", 1);
    Localization::SetLanguage("");
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
    setenv("LANG", "zh_CN.UTF-8", 1);
    // The environment is read again on this call; changing LANG alone would not switch the
    // language.
    Localization::SetLanguage("");
    EXPECT_EQ(Localization::CurrentLanguage(), "Chinese");
    EXPECT_EQ(Localization::GetTranslation("TXT_PLAY"), "开始");
    // The environment belongs to the whole process, so the test's own locale must not leak into
    // later tests.
    unsetenv("LANG");
}

TEST_F(LocalizationTest, EntriesCarryAssetsAndChangesAreAnnounced) {
    Localization::LoadFolder(FIXTURES);
    int changes = 0;
    Localization::OnLanguageChanged().Subscribe([&] { ++changes; });
    Localization::SetLanguage("Chinese");
    // Selecting the current language again is silent, so the count stays at 1.
    Localization::SetLanguage("Chinese");
    EXPECT_EQ(changes, 1);
    const LocalizedEntry* font = Localization::GetEntry("FONT_MAIN");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->asset, "DroidSansFallback");
    Localization::SetLanguage("French");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Localization::GetEntry("FONT_MAIN"), nullptr);  // the switcher falls back to its own font
    // The subscriber holds a reference to the local counter. It must be removed before the test
    // returns, since TearDown sets the language once more.
    Localization::OnLanguageChanged().Clear();
}

// Encoding and @ suffixes are ignored, and both "_" and "-" separate the parts. Chinese depends on
// the rest of the locale: TW or Hant gives the traditional name, CN the simplified one, and a bare
// "zh" plain Chinese.
TEST(Languages, LocalesMapToOneWordNames) {
    struct Case {
        const char* locale;
        const char* name;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "English"}, {"fr_FR", "French"},       {"de_DE@euro", "German"},
        {"pt-BR", "Portuguese"},    {"ja_JP.UTF-8", "Japanese"}, {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW", "ChineseTraditional"}, {"zh-Hant-HK", "ChineseTraditional"}, {"zh", "Chinese"},
        {"sr_RS", "SerboCroatian"}, {"nb_NO", "Norwegian"},    {"C", "English"},
        {"C.UTF-8", "English"},     {"", "English"},           {"xx_YY", "Unknown"},
        {"he_IL", "Hebrew"},        {"iw_IL", "Hebrew"},
    };
    for (const Case& c : cases) EXPECT_EQ(Languages::FromLocale(c.locale), c.name) << c.locale;
    for (const auto& n : Languages::Names()) EXPECT_EQ(n.find(' '), std::string::npos);
}

}  // namespace

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/text/LocalizedBehaviour.h"

namespace {

// Records what each update delivers, so that the number and order of calls can be checked as well
// as the last value.
struct FontSwitch : LocalizedBehaviour {
    std::vector<std::string> seen;  // the asset of each update, "-" for no entry
    void UpdateTranslation(const LocalizedEntry* entry) override { seen.push_back(entry ? entry->asset : "-"); }
};

// The five recorded updates are, in order: enabling with no phrase, Refresh in English, the switch
// to Chinese, the switch to French, which has no such entry, and enabling again in English.
TEST_F(LocalizationTest, LocalizedComponentsFollowTheLanguageWhileEnabled) {
    FrameLoop::Reset();
    Localization::LoadFolder(FIXTURES);
    Localization::SetLanguage("English");
    GameObject* go = GameObject::Create("label");
    auto* f = go->AddComponent<FontSwitch>();
    f->PhraseName = "FONT_MAIN";
    // Assigning PhraseName triggers no update by itself, so the new phrase needs an explicit
    // refresh.
    f->Refresh();
    Localization::SetLanguage("Chinese");
    Localization::SetLanguage("French");
    go->SetActive(false);
    Localization::SetLanguage("English");  // not heard while disabled
    go->SetActive(true);                   // enabling refreshes
    // Enabled at once by AddComponent, before the phrase was set.
    EXPECT_EQ(f->seen, (std::vector<std::string>{"-", "DejaVuSans", "DroidSansFallback", "-", "DejaVuSans"}));
    GameObject::DestroyImmediate(go);
    Localization::SetLanguage("Chinese");  // a destroyed component is not called
    // Destroying the component must also remove its subscription; a leftover one would call into a
    // dead object.
    EXPECT_TRUE(Localization::OnLanguageChanged().empty());
    FrameLoop::Reset();
}

}  // namespace
