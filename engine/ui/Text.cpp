/*
 * Turns text with style tags into placed glyphs and then into a mesh. Parse splits the string into
 * styled characters, LayoutText breaks them into lines and aligns these within the extents, and
 * OnPopulateMesh makes a quad from the font atlas for the glyphs that show. The preferred sizes
 * and the best-fit search run the same layout with other extents or font sizes. Their results are
 * cached against _stamp, which set_text advances.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// One character with the style its enclosing tags gave it, so that lines can be split and measured
// without looking at tags again.
struct Ch {
    uint32_t cp;
    Color color;
    bool bold;
    float size;
};

// These characters get no quad, do not start a wrap, and are left out of a line's width when they
// trail it.
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }
// Text in these ranges may break before or after any character, without a space.
bool IsCJK(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

bool ParseHexColor(const std::string& v, Color& out) {
    if (v.empty() || v[0] != '#') return false;
    std::string h = v.substr(1);
    if (h.size() != 6 && h.size() != 8) return false;
    // Checked up front because strtol would stop quietly at a bad digit and return what it had
    // read so far.
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Two hex digits become 0..1: "80" is 128, which gives about 0.502. Six digits leave alpha at
    // 1.
    auto byte = [&](int i) { return std::strtol(h.substr(i, 2).c_str(), nullptr, 16) / 255.f; };
    out = {byte(0), byte(2), byte(4), h.size() == 8 ? byte(6) : 1.f};
    return true;
}

bool ParseColor(std::string v, Color& out) {
    // Removes one matching pair of quotes, so a quoted and a bare colour name read alike. The
    // length check keeps a lone quote from matching itself.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (ParseHexColor(v, out)) return true;
    static const std::map<std::string, Color> names = {
        {"aqua", {0, 1, 1}},        {"black", {0, 0, 0}},          {"blue", {0, 0, 1}},
        {"brown", {0.65f, 0.16f, 0.16f}}, {"cyan", {0, 1, 1}},      {"darkblue", {0, 0, 0.63f}},
        {"fuchsia", {1, 0, 1}},     {"green", {0, 0.5f, 0}},       {"grey", {0.5f, 0.5f, 0.5f}},
        {"lightblue", {0.68f, 0.85f, 0.9f}}, {"lime", {0, 1, 0}},   {"magenta", {1, 0, 1}},
        {"maroon", {0.5f, 0, 0}},   {"navy", {0, 0, 0.5f}},        {"olive", {0.5f, 0.5f, 0}},
        {"orange", {1, 0.65f, 0}},  {"purple", {0.5f, 0, 0.5f}},   {"red", {1, 0, 0}},
        {"silver", {0.75f, 0.75f, 0.75f}}, {"teal", {0, 0.5f, 0.5f}}, {"white", {1, 1, 1}},
        {"yellow", {1, 1, 0}}};
    auto it = names.find(v);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// Splits text into styled characters; a tag that is not understood stays as text.
std::vector<Ch> Parse(const std::string& text, const TextSettings& s, float sizeScale) {
    std::vector<Ch> out;
    std::vector<uint32_t> cps = DecodeUtf8(text);
    // The first entry of each stack is the base style. Closing tags leave it in place, so surplus
    // ones do no harm and back() is valid throughout.
    std::vector<Color> colors{s.color};
    std::vector<float> sizes{s.fontSize * sizeScale};
    int bold = s.bold ? 1 : 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t cp = cps[i];
        if (s.richText && cp == '<') {
            // The scan also stops at another '<', so in "a < b <b>" the first bracket stays text
            // and the tag after it is still found.
            size_t close = i + 1;
            while (close < cps.size() && cps[close] != '>' && cps[close] != '<') ++close;
            if (close < cps.size() && cps[close] == '>') {
                std::string tag;
                for (size_t k = i + 1; k < close; ++k) AppendUtf8(tag, cps[k]);
                bool handled = true;
                // A count rather than a flag, so nested tags close one at a time. The count does
                // not drop below the base style: bold text stays bold after a stray closing tag.
                if (tag == "b") ++bold;
                else if (tag == "/b") bold = std::max(s.bold ? 1 : 0, bold - 1);
                else if (tag == "i" || tag == "/i") {
                } else if (tag.rfind("color=", 0) == 0) {
                    Color c;
                    // The tag's alpha is multiplied by the base alpha, so fading the whole text
                    // fades its coloured parts too: 0.5 and 0.5 give 0.25.
                    if (ParseColor(tag.substr(6), c)) colors.push_back({c.r, c.g, c.b, c.a * s.color.a});
                    else handled = false;
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    std::string v = tag.substr(5);
                    float n = std::strtof(v.c_str(), &end);
                    // The whole value must be a positive number; "20px" is refused and the tag
                    // stays visible as text.
                    if (end && *end == '\0' && n > 0) sizes.push_back(n * sizeScale);
                    else handled = false;
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    handled = false;
                }
                if (handled) {
                    // Lands on the '>', which the loop's increment then steps over.
                    i = close;
                    continue;
                }
            }
        }
        // Dropped so that a "\r\n" pair counts as one line break.
        if (cp == '\r') continue;
        out.push_back({cp, colors.back(), bold > 0, sizes.back()});
    }
    return out;
}

// The distance to the next character, with the kerning towards prev included. Kerning applies only
// between neighbours of equal size and weight; a tab is four spaces wide and takes none.
float Advance(const Font* f, const Ch& c, const Ch* prev) {
    if (c.cp == '\t') return f->Metrics(' ', c.size, c.bold).advance * 4;
    float a = f->Metrics(c.cp, c.size, c.bold).advance;
    if (prev && prev->size == c.size && prev->bold == c.bold) a += f->Kerning(prev->cp, c.cp, c.size, c.bold);
    return a;
}

float Width(const Font* f, const std::vector<Ch>& line, bool trimTrailing) {
    size_t n = line.size();
    if (trimTrailing)
        while (n > 0 && IsSpace(line[n - 1].cp)) --n;
    float w = 0;
    for (size_t i = 0; i < n; ++i) w += Advance(f, line[i], i ? &line[i - 1] : nullptr);
    return w;
}

}  // namespace

// Uses the same parser as the layout, so tags it does not understand remain in the result.
std::string StripRichText(const std::string& text) {
    TextSettings s;
    std::string out;
    for (const Ch& c : Parse(text, s, 1.f)) AppendUtf8(out, c.cp);
    return out;
}

// Positions are measured from the top left of the extents, with y falling below zero down the
// page. Without a loaded font or any text the layout comes back empty.
TextLayout LayoutText(const std::string& text, const TextSettings& s) {
    TextLayout L;
    Font* f = s.font;
    if (!f || !f->loaded() || text.empty()) return L;
    std::vector<Ch> chars = Parse(text, s, 1.f);
    const float maxW = s.extents.x;
    // Absorbs rounding, so text that fits exactly does not wrap or count as too large.
    const float eps = 1e-3f;

    std::vector<std::vector<Ch>> lines;
    std::vector<Ch> cur;
    float curW = 0;
    int breakAt = -1;  // where a new line may start in `cur`
    auto emit = [&](std::vector<Ch> line) { lines.push_back(std::move(line)); };
    for (size_t i = 0; i < chars.size(); ++i) {
        const Ch& c = chars[i];
        if (c.cp == '\n') {
            emit(std::move(cur));
            // Moving from a vector leaves its contents unspecified, so it is emptied before reuse.
            cur.clear();
            curW = 0;
            breakAt = -1;
            continue;
        }
        if (IsCJK(c.cp) && !cur.empty()) breakAt = static_cast<int>(cur.size());
        float adv = Advance(f, c, cur.empty() ? nullptr : &cur.back());
        // Spaces may run past the edge without a wrap, and an empty line takes its first character
        // however wide it is, so the loop always moves on.
        if (s.wrap && !cur.empty() && !IsSpace(c.cp) && curW + adv > maxW + eps) {
            // With room for eight unit-wide characters, "hello world" overflows at the "r".
            // breakAt is 6, so "hello" is emitted without its space and "wo" starts the next line.
            if (breakAt > 0 && breakAt <= static_cast<int>(cur.size())) {
                std::vector<Ch> rest(cur.begin() + breakAt, cur.end());
                cur.resize(breakAt);
                while (!cur.empty() && IsSpace(cur.back().cp)) cur.pop_back();  // the break eats the space
                emit(std::move(cur));
                cur = std::move(rest);
                while (!cur.empty() && IsSpace(cur.front().cp)) cur.erase(cur.begin());
            } else {
                emit(std::move(cur));
                cur.clear();
            }
            breakAt = -1;
            // Measured afresh, because the first character left over has lost its kerning with the
            // one before it.
            curW = Width(f, cur, false);
            // A word wider than the rect breaks inside itself.
            if (!cur.empty() && curW + Advance(f, c, &cur.back()) > maxW + eps) {
                emit(std::move(cur));
                cur.clear();
                curW = 0;
            }
            // The character before this one may have changed or gone, and the kerning with it.
            adv = Advance(f, c, cur.empty() ? nullptr : &cur.back());
        }
        cur.push_back(c);
        curW += adv;
        // A new line may start after this character; for a space, the wrap above then trims it
        // away.
        if (IsSpace(c.cp) || IsCJK(c.cp)) breakAt = static_cast<int>(cur.size());
    }
    // Emitted even when empty, so text ending in a line break has an empty last line.
    emit(std::move(cur));

    // Vertical placement.
    L.totalLineCount = static_cast<int>(lines.size());
    std::vector<float> lineHeights, ascents, widths;
    for (const auto& line : lines) {
        // An empty line takes the base font size; any other takes the size of its largest
        // character.
        float size = s.fontSize;
        if (!line.empty()) {
            size = 0;
            for (const Ch& c : line) size = std::max(size, c.size);
        }
        lineHeights.push_back(f->LineHeight(size));
        ascents.push_back(f->Ascent(size));
        widths.push_back(Width(f, line, true));
    }
    float y = 0;
    std::vector<float> tops;
    for (size_t i = 0; i < lines.size(); ++i) {
        tops.push_back(y);
        // The spacing factor applies between lines and not after the last: three lines of 20 at
        // 1.5 give 30 + 30 + 20 = 80.
        y -= lineHeights[i] * (i + 1 < lines.size() ? s.lineSpacing : 1.f);
    }
    L.height = -y;
    for (float w : widths) L.width = std::max(L.width, w);
    // With wrapping on, height alone decides; without it the widest line must fit too. The full
    // height counts, even if lines are cut below.
    L.fits = L.height <= s.extents.y + eps && (s.wrap || L.width <= maxW + eps);

    size_t visible = lines.size();
    // Cuts whole lines, from the first one whose bottom edge passes the extents.
    if (s.truncate)
        for (size_t i = 0; i < lines.size(); ++i)
            if (-(tops[i] - lineHeights[i]) > s.extents.y + eps) {
                visible = i;
                break;
            }
    L.lineCount = static_cast<int>(visible);
    // Alignment uses the height of the lines kept, so a cut text is still centred or
    // bottom-aligned by what shows.
    float shownHeight = visible == lines.size() ? L.height : (visible ? -(tops[visible - 1] - lineHeights[visible - 1]) : 0.f);
    int a = static_cast<int>(s.alignment);
    // The alignment value counts row by row in a grid of three columns: 5 gives column 2 and row
    // 1, so 1.0 (right) and 0.5 (middle).
    float hAlign = (a % 3) * 0.5f, vAlign = (a / 3) * 0.5f;
    // Extents of 100 with 40 shown and a factor of 0.5 shift the text down by 30.
    float yOffset = -(s.extents.y - shownHeight) * vAlign;
    for (size_t i = 0; i < visible; ++i) {
        float x = (maxW - widths[i]) * hAlign;
        float baseline = tops[i] - ascents[i] + yOffset;
        std::string plain;
        const auto& line = lines[i];
        for (size_t k = 0; k < line.size(); ++k) {
            const Ch& c = line[k];
            if (k) x += Advance(f, c, &line[k - 1]) - Advance(f, c, nullptr);  // kerning with the previous
            L.glyphs.push_back(PlacedGlyph{c.cp, x, baseline, c.size, c.bold, c.color});
            AppendUtf8(plain, c.cp);
            x += Advance(f, c, nullptr);
        }
        L.lines.push_back(std::move(plain));
    }
    return L;
}

// Text -------------------------------------------------------------------------------------

Text::Text() {
    set_color({0.196f, 0.196f, 0.196f, 1.f});
    _font = Font::Default();
}

void Text::set_text(const std::string& t) {
    // Unchanged text keeps the caches and the mesh, so setting it each frame costs little.
    if (t == _text) return;
    _text = t;
    ++_stamp;
    SetVerticesDirty();
    SetLayoutDirty();
}

TextSettings Text::Settings(float size, const Vector2& extents) const {
    TextSettings s;
    s.font = _font;
    s.fontSize = size;
    s.bold = _style == FontStyle::Bold || _style == FontStyle::BoldAndItalic;
    s.color = color();
    s.richText = _rich;
    s.alignment = _alignment;
    s.wrap = _hWrap == HorizontalWrapMode::Wrap;
    s.truncate = _vWrap == VerticalWrapMode::Truncate;
    s.lineSpacing = _lineSpacing;
    s.extents = extents;
    return s;
}

int Text::resolvedFontSize() const {
    if (!_bestFit) return _fontSize;
    Vector2 extents = rectTransform()->rect().size();
    // The fit depends on the text and the rect, so either one changing starts a new search.
    if (_fitStamp == _stamp && _fitExtents == extents) return _fitSize;
    int lo = std::min(_minSize, _maxSize), hi = std::max(_minSize, _maxSize);
    // The largest size whose layout fits (wrapping as set), or the minimum.
    int best = lo;
    // Binary search, which relies on smaller sizes fitting wherever a larger one does. From 10 to
    // 40 it tries 25 first; if that fits, 33 is next, otherwise 17.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        TextSettings s = Settings(float(mid), extents);
        s.truncate = false;
        if (LayoutText(_text, s).fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    _fitStamp = _stamp;
    _fitExtents = extents;
    _fitSize = best;
    return best;
}

TextLayout Text::Layout() const {
    return LayoutText(_text, Settings(float(resolvedFontSize()), rectTransform()->rect().size()));
}

Texture* Text::mainTexture() const { return _font ? _font->atlas() : nullptr; }

float Text::preferredWidth() const {
    if (_prefWStamp != _stamp) {
        // Uses the set font size and practically unlimited extents, so the result does not depend
        // on the rect and _stamp is enough as cache key.
        TextSettings s = Settings(float(_fontSize), {1e9f, 1e9f});
        s.wrap = false;
        s.truncate = false;
        _prefW = LayoutText(_text, s).width;
        _prefWStamp = _stamp;
    }
    return _prefW;
}
float Text::preferredHeight() const {
    float width = rectTransform()->rect().width;
    // With best fit the font size also follows the rect's height, which the cache does not record,
    // so the layout is done anew on each call.
    if (_prefHStamp != _stamp || _prefHWidth != width || _bestFit) {
        TextSettings s = Settings(float(resolvedFontSize()), {width, 1e9f});
        s.truncate = false;
        _prefH = LayoutText(_text, s).height;
        _prefHStamp = _stamp;
        _prefHWidth = width;
    }
    return _prefH;
}

// Once the atlas generation moves on, the texture coordinates stored in the mesh may point at the
// wrong glyphs.
bool Text::MeshStale() const { return _font && _builtAtlas != _font->atlasGeneration(); }

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    if (!_font) return;
    Canvas* c = rectTransform()->rootCanvas();
    // Rasterise at the size the glyphs take on screen, for crisp edges.
    float scale = c ? std::max(0.01f, c->scaleFactor()) : 1.f;
    Rect r = rectTransform()->rect();
    TextLayout L = Layout();
    // Glyph may rebuild the atlas in mid-loop, which spoils the coordinates of quads already
    // added; the second pass drops them and starts over.
    for (int attempt = 0; attempt < 2; ++attempt) {
        vh.Clear();
        uint64_t generation = _font->atlasGeneration();
        for (const PlacedGlyph& g : L.glyphs) {
            if (IsSpace(g.codepoint)) continue;
            float px = g.size * scale;
            GlyphQuad q = _font->Glyph(g.codepoint, px, g.bold);
            if (!q.visible) continue;
            // Converts glyph pixels to layout units and evens out the rounding to a whole pixel
            // size. Size 15 at scale 1.5 is 22.5 px, rounded to 23; k is about 0.652, so 23 pixels
            // span 15 units again.
            float k = px / std::max(1.f, std::round(px)) / scale;
            // The layout starts at the top left corner, so x is added to xMin and the negative
            // baseline to yMax.
            float x0 = r.xMin() + g.x + q.x0 * k, x1 = r.xMin() + g.x + q.x1 * k;
            float y0 = r.yMax() + g.baseline + q.y0 * k, y1 = r.yMax() + g.baseline + q.y1 * k;
            Color32 col = Color32::From(g.color);
            UIVertex quad[4] = {{{x0, y0, 0}, col, {q.uv.x, q.uv.y}},
                                {{x0, y1, 0}, col, {q.uv.x, q.uv.w}},
                                {{x1, y1, 0}, col, {q.uv.z, q.uv.w}},
                                {{x1, y0, 0}, col, {q.uv.z, q.uv.y}}};
            vh.AddUIVertexQuad(quad);
        }
        _builtAtlas = _font->atlasGeneration();
        if (generation == _builtAtlas) break;  // the atlas was rebuilt meanwhile: once more
    }
}

}  // namespace engine
