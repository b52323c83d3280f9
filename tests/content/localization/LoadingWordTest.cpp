// The loading word of every shipped language, as the match's loading panel and the home's
// loading overlay dress it: the dots come from the texts around the word, once.
#include <gtest/gtest.h>

#include <string>

#include "content/BuildList.h"
#include "engine/text/Localization.h"
#include "game/match/UILoading.h"
#include "tests/support/EngineTest.h"

class LoadingWordTest : public EngineTest {};

TEST_F(LoadingWordTest, LoadingTextShowsOneRunOfThreeDotsInEveryLanguage) {
    engine::Localization::Clear();
    ASSERT_TRUE(engine::Localization::LoadFolder(content::ContentDir() + "/localization"));
    ASSERT_GE(engine::Localization::languages().size(), 4u);
    for (const std::string& language : engine::Localization::languages()) {
        engine::Localization::SetLanguage(language);
        const std::string word = engine::Localization::GetTranslation("TXT_LOADING");
        ASSERT_FALSE(word.empty()) << language;
        EXPECT_NE(word, "TXT_LOADING") << language;
        const std::string text = UILoading::LoadingText(word, 0.f);
        EXPECT_EQ(text, word + "... 0%") << language;
        EXPECT_EQ(text.find("...."), std::string::npos) << language << ": " << text;
        // A word ending in its own dots or ellipsis would double the panel's.
        EXPECT_NE(word.back(), '.') << language << ": " << word;
        EXPECT_EQ(word.find("\xE2\x80\xA6"), std::string::npos) << language << ": " << word;
    }
    engine::Localization::Clear();
}
