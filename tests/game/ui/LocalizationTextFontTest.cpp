/*
 * Checks that a font switcher keeps its text in step with the current language: an entry naming a
 * known font puts that font on the text, and a language without a usable entry brings back the
 * fallback. The tests switch languages and read the text's font or the log. Most of them work on
 * three tiny tables and one font registered as CJK, while one loads the tables in the content
 * folder. Language tables, font register and frame loop are shared by the whole process, so they
 * are cleared before and after each test or by its set-up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/text/Localization.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationTextFont.h"

namespace {
// The three tables are the three cases: English has no font entry, Chinese names the registered
// font, and Japanese names one that nobody registered.
const char* ENGLISH = R"({"TXT_PLAY": "Play"})";
const char* CHINESE = R"({"FONT_MAIN": {"text": "", "asset": "CJK"}})";
const char* JAPANESE = R"({"FONT_MAIN": {"text": "", "asset": "NotAFont"}})";
}  // namespace

class FontSwitch : public ::testing::Test {
protected:
    // The fixture owns both fonts. Texts and the register hold plain pointers to them, so the
    // fonts must outlive both.
    std::unique_ptr<engine::Font> cjk = engine::Font::Load("CJK", {});
    std::unique_ptr<engine::Font> own = engine::Font::Load("Own", {});
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        engine::Localization::Clear();
        ASSERT_TRUE(engine::Localization::LoadText(ENGLISH, "English"));
        ASSERT_TRUE(engine::Localization::LoadText(CHINESE, "Chinese"));
        ASSERT_TRUE(engine::Localization::LoadText(JAPANESE, "Japanese"));
        engine::Localization::SetLanguage("English");
        FontAssets::Register("CJK", cjk.get());
    }
    void TearDown() override {
        engine::FrameLoop::Reset();
        engine::Localization::Clear();
        engine::Localization::SetLanguage("");
        // Members are freed after TearDown, so the register drops its pointer while the font still
        // exists.
        FontAssets::Clear();
        engine::Log::SetConsole(true);
    }
    // A text with its own font and a switcher of the given kind on the same object.
    engine::Text* MakeText(const std::function<LocalizationFontSwitcher*(engine::GameObject*)>& addSwitcher) {
        auto* go = engine::GameObject::Create("Label");
        go->AddComponent<engine::RectTransform>();
        auto* text = go->AddComponent<engine::Text>();
        // The font is set before the switcher is added, because the switcher falls back to the
        // font it finds on the text.
        text->set_font(own.get());
        addSwitcher(go)->PhraseName = "FONT_MAIN";
        // The phrase name was set after the switcher had been added, so a change of language is
        // needed for it to take effect. Going there and back also ends in English, where each test
        // begins.
        engine::Localization::SetLanguage("Chinese");
        engine::Localization::SetLanguage("English");
        return text;
    }
};

TEST_F(FontSwitch, BothKindsFollowTheLanguageAndFallBackToTheFontTheyStartedWith) {
    const std::function<LocalizationFontSwitcher*(engine::GameObject*)> kinds[] = {
        [](engine::GameObject* g) -> LocalizationFontSwitcher* { return g->AddComponent<LocalizationTextFont>(); },
        [](engine::GameObject* g) -> LocalizationFontSwitcher* { return g->AddComponent<LocalizationGuiTextFont>(); },
    };
    for (const auto& add : kinds) {
        engine::Text* text = MakeText(add);
        EXPECT_EQ(text->font(), own.get());  // English has no entry
        engine::Localization::SetLanguage("Chinese");
        EXPECT_EQ(text->font(), cjk.get());
        engine::Localization::SetLanguage("English");
        EXPECT_EQ(text->font(), own.get());
    }
}

TEST_F(FontSwitch, AnEntryThatNamesNoFontKeepsTheTextReadable) {
    engine::LogCapture log;
    engine::Text* text = MakeText([](engine::GameObject* g) -> LocalizationFontSwitcher* {
        return g->AddComponent<LocalizationGuiTextFont>();
    });
    engine::Localization::SetLanguage("Japanese");
    // An unknown font name counts as no entry: the text gets its fallback, not an empty font, and
    // the warning quotes the name.
    EXPECT_EQ(text->font(), own.get());
    EXPECT_TRUE(log.Contains("names no font (\"NotAFont\")", engine::LogLevel::Warning));
}

TEST_F(FontSwitch, TheShippedTablesNameTheGamesOwnFontForCJK) {
    engine::Localization::Clear();
    ASSERT_TRUE(engine::Localization::LoadFolder(std::string(VORL_SOURCE_DIR) + "/content/localization"));
    engine::Localization::SetLanguage("English");
    engine::Font::Default();  // loaded before the capture: a missing system font is not this test's warning
    engine::LogCapture log;
    engine::Text* text = MakeText([](engine::GameObject* g) -> LocalizationFontSwitcher* {
        return g->AddComponent<LocalizationGuiTextFont>();
    });
    for (const char* language : {"Chinese", "Japanese"}) {
        engine::Localization::SetLanguage(language);
        // The text started with its own font, which is also its fallback, so finding the default
        // font here shows that the entry was really resolved.
        EXPECT_EQ(text->font(), engine::Font::Default()) << language;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(FontSwitch, AFallbackSetInTheInspectorWinsOverTheTextsFont) {
    // Built by hand because MakeText would give the text the same font that serves as the fallback
    // here, and the two could not be told apart.
    auto* go = engine::GameObject::Create("Label");
    go->AddComponent<engine::RectTransform>();
    auto* text = go->AddComponent<engine::Text>();
    ASSERT_NE(text->font(), own.get());
    {
        // The batch holds back the enabling of the switcher until its fields are set, so the
        // fallback applies from the start, without a language change.
        engine::World::Batch batch;
        auto* sw = go->AddComponent<LocalizationTextFont>();
        sw->PhraseName = "FONT_MAIN";
        sw->FallbackFont = own.get();
    }
    EXPECT_EQ(text->font(), own.get());
    engine::Localization::SetLanguage("Chinese");
    engine::Localization::SetLanguage("English");
    EXPECT_EQ(text->font(), own.get());
}

TEST_F(FontSwitch, WithoutATextItSaysSoAndDoesNothing) {
    engine::LogCapture log;
    auto* sw = engine::GameObject::Create("Empty")->AddComponent<LocalizationTextFont>();
    sw->PhraseName = "FONT_MAIN";
    // The language change reaches a switcher with nothing to work on. It has to survive that and
    // leave a warning.
    engine::Localization::SetLanguage("Chinese");
    EXPECT_TRUE(log.Contains("has no text", engine::LogLevel::Warning));
}
