#pragma once
// Font switchers: a text takes the font that the localisation table names for the current
// language, so that scripts such as Chinese or Japanese get a font with their characters.
// The engine has one text component, used for interface texts and, on world-space
// canvases, for the 3D labels, so both switchers act on it.
#include <string>

#include "game/foundation/LocalizedComponent.h"

namespace engine {
class Font;
class Text;
}  // namespace engine

// The fonts that a table entry can name as its asset.
class FontAssets {
public:
    static constexpr const char* CJK_FALLBACK = "DroidSansFallback";
    static void Register(const std::string& name, engine::Font* font);
    // Null when no font has that name. The game's own font answers to its name and to CJK_FALLBACK.
    static engine::Font* Find(const std::string& name);
    static void Clear();
};

class LocalizationFontSwitcher : public LocalizedComponent {
public:
    // The font when the table has no entry for the current language; taken from the
    // text at creation when not set.
    engine::Font* FallbackFont = nullptr;

    void Awake() override;
    void UpdateTranslation(const engine::LocalizedEntry* translation) override;

protected:
    virtual const char* TypeName() const = 0;

private:
    engine::Text* TargetText();
    engine::Ref<engine::Text> _text;
};

// For 3D texts.
class LocalizationTextFont : public LocalizationFontSwitcher {
protected:
    const char* TypeName() const override { return "LocalizationTextFont"; }
};

// For interface texts.
class LocalizationGuiTextFont : public LocalizationFontSwitcher {
protected:
    const char* TypeName() const override { return "LocalizationGuiTextFont"; }
};
