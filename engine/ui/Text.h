#pragma once
// A text label: font, size, colour, alignment, wrapping, best fit and rich-text tags
// (<b>, <i>, <color=#RRGGBB[AA]> or a colour name, <size=N>). Layout needs only the
// font's metrics, so it works headless; drawing takes quads from the font's atlas.
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    Font* font = nullptr;
    float fontSize = 14;
    bool bold = false;
    Color color = Color::white();
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = true;
    float lineSpacing = 1.f;
    Vector2 extents{0};  // the rect's size
};

struct PlacedGlyph {
    uint32_t codepoint = 0;
    float x = 0;         // pen position from the rect's left edge
    float baseline = 0;  // from the rect's top edge, negative downwards
    float size = 0;
    bool bold = false;
    Color color;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    std::vector<std::string> lines;  // the visible lines' characters, tags removed
    int lineCount = 0;               // lines shown (after truncation)
    int totalLineCount = 0;          // lines before truncation
    float width = 0;                 // widest line
    float height = 0;                // of all lines
    bool fits = true;                // nothing truncated and no line wider than the rect
};

// Lays out `text` in a rect of settings.extents.
TextLayout LayoutText(const std::string& text, const TextSettings& settings);
// The text without rich-text tags.
std::string StripRichText(const std::string& text);

class Text : public Graphic, public ILayoutElement {
public:
    Text();

    const std::string& text() const { return _text; }
    void set_text(const std::string& t);
    Font* font() const { return _font; }
    void set_font(Font* f) { Set(_font, f); }
    int fontSize() const { return _fontSize; }
    void set_fontSize(int s) { Set(_fontSize, std::max(0, s)); }
    FontStyle fontStyle() const { return _style; }
    void set_fontStyle(FontStyle s) { Set(_style, s); }
    TextAnchor alignment() const { return _alignment; }
    void set_alignment(TextAnchor a) { Set(_alignment, a); }
    bool supportRichText() const { return _rich; }
    void set_supportRichText(bool v) { Set(_rich, v); }
    HorizontalWrapMode horizontalOverflow() const { return _hWrap; }
    void set_horizontalOverflow(HorizontalWrapMode m) { Set(_hWrap, m); }
    VerticalWrapMode verticalOverflow() const { return _vWrap; }
    void set_verticalOverflow(VerticalWrapMode m) { Set(_vWrap, m); }
    float lineSpacing() const { return _lineSpacing; }
    void set_lineSpacing(float v) { Set(_lineSpacing, v); }
    bool resizeTextForBestFit() const { return _bestFit; }
    void set_resizeTextForBestFit(bool v) { Set(_bestFit, v); }
    int resizeTextMinSize() const { return _minSize; }
    void set_resizeTextMinSize(int v) { Set(_minSize, v); }
    int resizeTextMaxSize() const { return _maxSize; }
    void set_resizeTextMaxSize(int v) { Set(_maxSize, v); }

    // The size drawn: fontSize, or the best-fit size.
    int resolvedFontSize() const;
    // The layout in the current rect.
    TextLayout Layout() const;
    int lineCount() const { return Layout().lineCount; }

    Texture* mainTexture() const override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0; }
    float minHeight() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool MeshStale() const override;

private:
    template <class T> void Set(T& field, T v) {
        if (field == v) return;
        field = v;
        ++_stamp;
        SetVerticesDirty();
        SetLayoutDirty();
    }
    TextSettings Settings(float size, const Vector2& extents) const;
    // Sizes measured for the current settings, reused until something changes.
    uint64_t _stamp = 1;
    mutable uint64_t _prefWStamp = 0, _prefHStamp = 0, _fitStamp = 0;
    mutable float _prefW = 0, _prefH = 0, _prefHWidth = 0;
    mutable int _fitSize = 0;
    mutable Vector2 _fitExtents{0};

    std::string _text;
    Font* _font = nullptr;
    int _fontSize = 14;
    FontStyle _style = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _rich = true;
    HorizontalWrapMode _hWrap = HorizontalWrapMode::Wrap;
    VerticalWrapMode _vWrap = VerticalWrapMode::Truncate;
    float _lineSpacing = 1.f;
    bool _bestFit = false;
    int _minSize = 10, _maxSize = 40;
    uint64_t _builtAtlas = 0;
};

}  // namespace engine
