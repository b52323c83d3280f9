#pragma once
// TrueType fonts through stb_truetype, with fallback faces (DejaVu Sans, then Droid Sans
// Fallback for CJK) and one glyph atlas per font, filled on demand. The fonts are loaded
// from the system; a missing file leaves a font that measures and draws nothing (logged).
//
// Sizes are in pixels per em. Layout (metrics) needs no atlas; only drawing rasterises.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class FontFace;

struct GlyphMetrics {
    bool found = false;
    float advance = 0;
    // Bitmap box relative to the pen on the baseline, y up, in pixels.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // relative to the pen, y up, in pixels
    Vector4 uv{0};                          // left, bottom, right, top
    bool visible = false;
};

class Font {
public:
    // The game's font: DejaVu Sans (and Bold), with Droid Sans Fallback behind both.
    static Font* Default();
    // A font from files: regular face, optional bold face, fallbacks tried in order.
    static std::unique_ptr<Font> Load(const std::string& name, const std::vector<std::string>& regularFaces,
                                      const std::vector<std::string>& boldFaces = {});
    ~Font();

    const std::string& name() const { return _name; }
    bool loaded() const { return !_regular.empty(); }

    float Ascent(float size) const;
    float Descent(float size) const;  // negative
    float LineHeight(float size) const;
    GlyphMetrics Metrics(uint32_t codepoint, float size, bool bold) const;
    float Kerning(uint32_t a, uint32_t b, float size, bool bold) const;

    // Rasterises the glyph into the atlas if needed; pixel sizes are rounded.
    GlyphQuad Glyph(uint32_t codepoint, float size, bool bold);
    Texture* atlas() { return _atlas.get(); }
    // Changes when the atlas was cleared, so that texts rebuild their quads.
    uint64_t atlasGeneration() const { return _generation; }

private:
    Font() = default;
    const FontFace* FaceFor(uint32_t cp, bool bold, bool& synthetic) const;
    // Unscaled glyph data, looked up once per code point and style.
    struct GlyphInfo {
        const FontFace* face = nullptr;
        int glyph = 0;
        bool synthetic = false;
        float unitScale = 0;  // pixels per font unit at size 1
        int advance = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y up
    };
    const GlyphInfo& Info(uint32_t cp, bool bold) const;
    mutable std::unordered_map<uint64_t, GlyphInfo> _info;
    mutable std::unordered_map<uint64_t, int> _kerning;
    bool Pack(int w, int h, int& x, int& y);
    void ResetAtlas(int size);

    std::string _name;
    std::vector<std::shared_ptr<FontFace>> _regular, _bold;
    std::shared_ptr<Texture> _atlas;
    int _shelfX = 1, _shelfY = 1, _shelfH = 0;
    uint64_t _generation = 1;
    struct Key {
        uint32_t cp;
        int size;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return (size_t(k.cp) * 131 + size_t(k.size)) * 2 + (k.bold ? 1 : 0); }
    };
    std::unordered_map<Key, GlyphQuad, KeyHash> _glyphs;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& s);
void AppendUtf8(std::string& out, uint32_t cp);

}  // namespace engine
