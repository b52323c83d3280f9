/*
 * Loads TrueType faces, measures text with them and rasterises glyphs on demand into one atlas
 * texture per font. A code point is first matched to a face by FaceFor, and bold is imitated by a
 * one-pixel smear when no real bold face has the glyph. Measuring goes through Info, which caches
 * unscaled data, and does not touch the atlas. Drawing goes through Glyph, which packs bitmaps on
 * shelves and clears the whole atlas when it is full, so quads handed out earlier are valid only
 * for the generation they came from. The UTF-8 helpers at the end convert between strings and the
 * code points used here.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

// Our own private copy of the rasteriser.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// One opened font file. The stb font info points into the data buffer, so the bytes must stay in
// place, unchanged, as long as the face is used.
class FontFace {
public:
    std::string path;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;

    // Returns the same object for the same path while some font still holds it. FaceFor relies on
    // this sharing when it compares faces by pointer. The cache keeps weak references, so a face
    // is freed with its last font, and failed files are not remembered but tried again.
    static std::shared_ptr<FontFace> Open(const std::string& path) {
        static std::mutex m;
        static std::map<std::string, std::weak_ptr<FontFace>> cache;
        std::lock_guard<std::mutex> lock(m);
        if (auto it = cache.find(path); it != cache.end())
            if (auto f = it->second.lock()) return f;
        auto f = std::make_shared<FontFace>();
        f->path = path;
        auto bytes = Files::ReadBytes(path, Files::MAX_ASSET_BYTES);
        if (!bytes || bytes->empty()) {
            Log::Warning("Font file not found or unreadable: " + path);
            return nullptr;
        }
        f->data.assign(bytes->begin(), bytes->end());
        // Index 0 picks the first font of a collection file; a negative offset means the data is
        // not a font.
        int offset = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) {
            Log::Warning("Not a usable TrueType font: " + path);
            return nullptr;
        }
        f->ok = true;
        cache[path] = f;
        return f;
    }
    // Gives 0 when the face lacks the character, which callers use as the test for trying the next
    // face.
    int GlyphIndex(uint32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)); }
    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

namespace {

// Tries the fixed paths first, because walking the whole font directory is slower. An error during
// the walk ends it, and an empty string means nothing was found.
std::string FindFallbackFont() {
    const char* known[] = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                           "/usr/share/fonts/truetype/droid/DroidSansFallback.ttf"};
    for (const char* k : known)
        if (std::filesystem::exists(k)) return k;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string n = it->path().filename().string();
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (n.rfind("DroidSansFallback", 0) == 0 && it->path().extension() == ".ttf") return it->path().string();
    }
    return "";
}

// One empty pixel between glyphs and along the atlas border, so that smooth sampling at a quad's
// edge does not pick up a neighbour.
constexpr int PADDING = 1;

}  // namespace

// Built on the first call and then kept for the life of the process, so callers may hold the
// pointer.
Font* Font::Default() {
    static Font* f = [] {
        std::string fallback = FindFallbackFont();
        if (fallback.empty()) Log::Warning("Droid Sans Fallback not found: CJK text will not show");
        std::vector<std::string> regular = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
        std::vector<std::string> bold = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
        if (!fallback.empty()) {
            // The fallback goes into both lists, which is how FaceFor recognises that it has no
            // bold version and must be smeared.
            regular.push_back(fallback);
            bold.push_back(fallback);
        }
        return Load("DejaVu Sans", regular, bold).release();
    }();
    return f;
}

// Faces that fail to open are left out and the rest keep their order. The result is not null even
// when no face is usable; loaded() tells the difference.
std::unique_ptr<Font> Font::Load(const std::string& name, const std::vector<std::string>& regularFaces,
                                 const std::vector<std::string>& boldFaces) {
    std::unique_ptr<Font> f(new Font());
    f->_name = name;
    for (const auto& p : regularFaces)
        if (auto face = FontFace::Open(p)) f->_regular.push_back(face);
    for (const auto& p : boldFaces)
        if (auto face = FontFace::Open(p)) f->_bold.push_back(face);
    if (f->_regular.empty()) Log::Error("Font " + name + " has no usable face; its texts stay empty");
    f->ResetAtlas(512);
    return f;
}

Font::~Font() = default;

// Empties the atlas and starts packing from the corner again. The Texture object is kept and
// resized, so pointers to it stay good, but uv values from before are not. Metrics and kerning
// caches survive because they do not depend on the atlas.
void Font::ResetAtlas(int size) {
    if (!_atlas) {
        _atlas = std::make_shared<Texture>(size, size);
        _atlas->name = _name + " atlas";
    } else {
        _atlas->Resize(size, size);
    }
    // RGB white: the texture's alpha is the glyph's coverage.
    auto& px = _atlas->pixels();
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255;
    _atlas->MarkChanged();
    _glyphs.clear();
    _shelfX = PADDING;
    _shelfY = PADDING;
    _shelfH = 0;
    // Users of the atlas compare this number to learn that their quads are out of date.
    ++_generation;
}

// Searches the bold faces first, then the regular ones, and sets synthetic when the face found has
// no bold shapes. For a bold character found only in the shared fallback, the bold list supplies
// the face and synthetic becomes true.
const FontFace* Font::FaceFor(uint32_t cp, bool bold, bool& synthetic) const {
    synthetic = false;
    if (bold && !_bold.empty()) {
        for (size_t i = 0; i < _bold.size(); ++i)
            if (_bold[i]->GlyphIndex(cp)) {
                // A bold list entry that is also a regular face has no bold of its own.
                synthetic = std::find(_regular.begin(), _regular.end(), _bold[i]) != _regular.end();
                return _bold[i].get();
            }
    }
    for (const auto& f : _regular)
        if (f->GlyphIndex(cp)) {
            synthetic = bold;
            return f.get();
        }
    // No face has the character: the first regular face is used, and its glyph 0 marks it as
    // missing.
    return _regular.empty() ? nullptr : _regular.front().get();
}

// Line measures come from the first regular face alone, so bold or fallback characters do not
// change the height of a line.
float Font::Ascent(float size) const {
    if (_regular.empty()) return 0;
    int a, d, g;
    stbtt_GetFontVMetrics(&_regular[0]->info, &a, &d, &g);
    return a * _regular[0]->Scale(size);
}
float Font::Descent(float size) const {
    if (_regular.empty()) return 0;
    int a, d, g;
    stbtt_GetFontVMetrics(&_regular[0]->info, &a, &d, &g);
    return d * _regular[0]->Scale(size);
}
float Font::LineHeight(float size) const {
    if (_regular.empty()) return size;
    int a, d, g;
    stbtt_GetFontVMetrics(&_regular[0]->info, &a, &d, &g);
    // Descent is negative, so subtracting it adds its size. Ascent 800, descent -200 and gap 90
    // make 1090 units; with 1000 units per em, size 20 gives 21.8 pixels.
    return (a - d + g) * _regular[0]->Scale(size);
}

// The returned reference stays valid when later entries are added, since unordered_map does not
// move its elements. Kerning depends on that when it holds two of them.
const Font::GlyphInfo& Font::Info(uint32_t cp, bool bold) const {
    // The lowest bit carries the style: 65 gives 130 for regular and 131 for bold.
    uint64_t key = uint64_t(cp) * 2 + (bold ? 1 : 0);
    if (auto it = _info.find(key); it != _info.end()) return it->second;
    GlyphInfo g;
    g.face = FaceFor(cp, bold, g.synthetic);
    if (g.face) {
        g.glyph = g.face->GlyphIndex(cp);
        g.unitScale = g.face->Scale(1.f);
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&g.face->info, g.glyph, &g.advance, &lsb);
        // Glyphs without an outline, such as the space, get an empty box but keep their advance.
        if (!stbtt_GetGlyphBox(&g.face->info, g.glyph, &g.x0, &g.y0, &g.x1, &g.y1)) g.x0 = g.y0 = g.x1 = g.y1 = 0;
    }
    return _info.emplace(key, g).first->second;
}

GlyphMetrics Font::Metrics(uint32_t cp, float size, bool bold) const {
    GlyphMetrics m;
    const GlyphInfo& g = Info(cp, bold);
    if (!g.face) return m;
    m.found = g.glyph != 0;
    float scale = g.unitScale * size;
    // The smear makes the glyph one pixel wider at any size, so that pixel is added after scaling.
    m.advance = g.advance * scale + (g.synthetic ? 1.f : 0.f);
    // The same pixel box the rasteriser uses.
    m.x0 = std::floor(g.x0 * scale);
    m.x1 = std::ceil(g.x1 * scale) + (g.synthetic ? 1.f : 0.f);
    // Rounds outward: a bottom of -3.2 becomes -4, and a top of 10.4 becomes 11 on the next line.
    m.y0 = -std::ceil(-g.y0 * scale);
    m.y1 = -std::floor(-g.y1 * scale);
    return m;
}

float Font::Kerning(uint32_t a, uint32_t b, float size, bool bold) const {
    const GlyphInfo& ga = Info(a, bold);
    const GlyphInfo& gb = Info(b, bold);
    // Kerning tables belong to one face, so pairs from different faces, or with a missing glyph,
    // get none.
    if (!ga.face || ga.face != gb.face || !ga.glyph || !gb.glyph) return 0;
    // Each code point takes 21 bits, enough for Unicode, and the last bit is the style. The cached
    // value is in font units, so one entry serves all sizes.
    uint64_t key = ((uint64_t(a) << 21 | b) << 1) | (bold ? 1 : 0);
    auto it = _kerning.find(key);
    if (it == _kerning.end())
        it = _kerning.emplace(key, stbtt_GetGlyphKernAdvance(&ga.face->info, ga.glyph, gb.glyph)).first;
    return it->second * ga.unitScale * size;
}

// Fills the square atlas in rows, left to right. When a glyph does not fit in the width, a new row
// starts below the tallest glyph of the current one. At 512 pixels, with _shelfX at 500, a width
// of 20 needs 521 and so moves down. On false, x and y are left untouched.
bool Font::Pack(int w, int h, int& x, int& y) {
    int size = _atlas->width();
    if (w + 2 * PADDING > size || h + 2 * PADDING > size) return false;
    if (_shelfX + w + PADDING > size) {
        _shelfX = PADDING;
        _shelfY += _shelfH + PADDING;
        _shelfH = 0;
    }
    if (_shelfY + h + PADDING > size) return false;
    x = _shelfX;
    y = _shelfY;
    _shelfX += w + PADDING;
    _shelfH = std::max(_shelfH, h);
    return true;
}

GlyphQuad Font::Glyph(uint32_t cp, float size, bool bold) {
    // Whole pixel sizes keep the number of cached bitmaps small: 12.4 shares the entry of 12, and
    // the smallest size is 1.
    int ps = std::max(1, static_cast<int>(std::lround(size)));
    Key key{cp, ps, bold};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    GlyphQuad q;
    bool synthetic = false;
    const FontFace* face = FaceFor(cp, bold, synthetic);
    if (!face) return q;
    int g = face->GlyphIndex(cp);
    float scale = face->Scale(float(ps));
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&face->info, g, scale, scale, &x0, &y0, &x1, &y1);
    int bw = x1 - x0, bh = y1 - y0;
    int w = bw + (synthetic ? 1 : 0), h = bh;
    // stb measures y downward, so top and bottom swap and change sign: a box from -9 to 2 becomes
    // -2 to 9.
    q.x0 = float(x0);
    q.x1 = float(x0 + w);
    q.y0 = float(-y1);
    q.y1 = float(-y0);
    // Blank and missing glyphs are remembered as invisible quads and take no atlas space.
    if (bw <= 0 || bh <= 0 || g == 0) {
        _glyphs[key] = q;
        return q;
    }
    int px = 0, py = 0;
    if (!Pack(w, h, px, py)) {
        // Full: start a bigger (or a fresh) atlas; texts notice the new generation.
        ResetAtlas(std::min(2048, _atlas->width() * 2));
        // Not cached, so a later call tries again.
        if (!Pack(w, h, px, py)) return q;
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(bw) * bh);
    stbtt_MakeGlyphBitmap(&face->info, bitmap.data(), bw, bh, bw, scale, scale, g);
    auto& pixels = _atlas->pixels();
    int aw = _atlas->width();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            int v = col < bw ? bitmap[static_cast<size_t>(row) * bw + col] : 0;
            // Keeps the stronger of a pixel and its left neighbour, which thickens stems by one
            // pixel: 0, 200, 50 becomes 0, 200, 200, 50. The extra last column exists only for
            // this.
            if (synthetic && col > 0) v = std::max<int>(v, bitmap[static_cast<size_t>(row) * bw + col - 1]);
            // Bitmaps come top row first; the atlas keeps row 0 at the bottom.
            size_t at = (static_cast<size_t>(py + (h - 1 - row)) * aw + (px + col)) * 4;
            pixels[at + 3] = static_cast<uint8_t>(v);
        }
    _atlas->MarkChanged();
    float fw = float(aw), fh = float(_atlas->height());
    // Taken after packing, because a reset may have changed the atlas size.
    q.uv = {px / fw, py / fh, (px + w) / fw, (py + h) / fh};
    q.visible = true;
    _glyphs[key] = q;
    return q;
}

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    // Each step uses at least one byte per code point, so the byte count is an upper bound.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // A stray continuation byte or a lead byte that starts no known sequence.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                bad = true;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives 3 * 64 + 41 = 233, which is
            // U+00E9.
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            // Skips just the lead byte, so a valid character after a broken sequence survives: E2
            // 41 yields U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The first byte's high bits tell the length and the others carry six bits each: U+20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
