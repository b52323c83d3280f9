#include "game/ui/LocalizationTextFont.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace {
std::map<std::string, engine::Font*>& Registered() {
    static std::map<std::string, engine::Font*> fonts;
    return fonts;
}
}  // namespace

void FontAssets::Register(const std::string& name, engine::Font* font) {
    if (font) Registered()[name] = font;
    else Registered().erase(name);
}

engine::Font* FontAssets::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = Registered().find(name);
    if (it != Registered().end()) return it->second;
    // The game's font carries Droid Sans Fallback behind DejaVu Sans, so it is the font
    // the shipped tables name for the CJK languages.
    engine::Font* standard = engine::Font::Default();
    if (standard && (standard->name() == name || name == CJK_FALLBACK)) return standard;
    return nullptr;
}

void FontAssets::Clear() { Registered().clear(); }

void LocalizationFontSwitcher::Awake() {
    engine::Text* text = TargetText();
    if (!text) {
        engine::Log::Warning(std::string("[") + TypeName() + "] " + name() + " has no text to switch the font of");
        return;
    }
    if (!FallbackFont) FallbackFont = text->font();
}

engine::Text* LocalizationFontSwitcher::TargetText() {
    if (!_text) _text = GetComponent<engine::Text>();
    return _text.get();
}

void LocalizationFontSwitcher::UpdateTranslation(const engine::LocalizedEntry* translation) {
    engine::Text* text = TargetText();
    if (!text) return;
    if (!translation) {
        text->set_font(FallbackFont);
        return;
    }
    engine::Font* font = FontAssets::Find(translation->asset);
    if (!font) {
        // An entry that names no font would leave the text with none: it would vanish.
        engine::Log::Warning(std::string("[") + TypeName() + "] the entry " + PhraseName + " of " +
                             engine::Localization::CurrentLanguage() + " names no font (\"" + translation->asset +
                             "\"); using the fallback font");
        font = FallbackFont;
    }
    text->set_font(font);
}
