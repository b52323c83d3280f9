/*
 * Keeps RGBA8 images in memory, decodes PNG and JPEG bytes into them, encodes pixels as PNG files
 * and cuts sprites out of textures. Loading runs from Texture::Load through LoadFromMemory, and
 * Sprite::Load wraps the result. Decoding and WritePng flip the rows in opposite directions, so an
 * image keeps its orientation through both. The procedural sprites compute a signed distance for
 * each pixel, turn it into alpha through Coverage, and stay in one mutex-guarded cache keyed by
 * shape and dimensions.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/storage/Files.h"

// Our own copies of the stb decoders and encoder stay private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Empty until it is assigned, so the destructor tests it before calling.
std::function<void(uint32_t, uint32_t)> Texture::releaseGpu;

// Sizes below 1 become 1, so GetPixel has a valid range to clamp to. A new texture has version 1
// and uploadedVersion 0, so it counts as changed from the start.
Texture::Texture(int width, int height, const Color& fill) : _w(std::max(1, width)), _h(std::max(1, height)) {
    _pixels.resize(static_cast<size_t>(_w) * _h * 4);
    // Adding 0.5 before the cast rounds instead of truncating: 0.5 gives 127.5 + 0.5 = 128, and 1
    // gives 255.5, cut to 255.
    uint8_t c[4] = {uint8_t(Mathf::Clamp01(fill.r) * 255.f + 0.5f), uint8_t(Mathf::Clamp01(fill.g) * 255.f + 0.5f),
                    uint8_t(Mathf::Clamp01(fill.b) * 255.f + 0.5f), uint8_t(Mathf::Clamp01(fill.a) * 255.f + 0.5f)};
    for (size_t i = 0; i < _pixels.size(); i += 4) std::copy(c, c + 4, _pixels.begin() + i);
}
Texture::~Texture() {
    // An id of 0 means there is no GPU copy to release. The context goes along because a GL id has
    // meaning only within its context or share group.
    if (glId && releaseGpu) releaseGpu(glId, glContext);
}

// Writes outside the image are dropped, whereas GetPixel clamps to the nearest edge pixel. The
// version stays as it is, so call MarkChanged once after a batch of edits.
void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _w + x) * 4];
    p[0] = uint8_t(Mathf::Clamp01(c.r) * 255.f + 0.5f);
    p[1] = uint8_t(Mathf::Clamp01(c.g) * 255.f + 0.5f);
    p[2] = uint8_t(Mathf::Clamp01(c.b) * 255.f + 0.5f);
    p[3] = uint8_t(Mathf::Clamp01(c.a) * 255.f + 0.5f);
}
Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _w - 1);
    y = std::clamp(y, 0, _h - 1);
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _w + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}
void Texture::Resize(int width, int height) {
    _w = std::max(1, width);
    _h = std::max(1, height);
    // Unlike resize, assign also overwrites the existing bytes, which would otherwise show up
    // scrambled in the new row length.
    _pixels.assign(static_cast<size_t>(_w) * _h * 4, 0);
    MarkChanged();
}

std::shared_ptr<Texture> Texture::LoadFromMemory(const std::vector<uint8_t>& bytes, const std::string& name) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb deliver four channels whatever the file holds, so the row copies below
    // can count 4 bytes per pixel. Empty input skips the decoder and needs its own text in the
    // warning, since stb has no failure to report for it.
    stbi_uc* data = bytes.empty() ? nullptr
                                  : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("Cannot decode the image " + name + ": " + (bytes.empty() ? "empty" : stbi_failure_reason()));
        return nullptr;
    }
    // With h = 3, texture row 0 is copied from decoded row 2, row 1 from row 1 and row 2 from row
    // 0.
    auto t = std::make_shared<Texture>(w, h);
    t->name = name;
    // Flip: files store the top row first.
    for (int y = 0; y < h; ++y)
        std::copy(data + static_cast<size_t>(h - 1 - y) * w * 4, data + static_cast<size_t>(h - y) * w * 4,
                  t->_pixels.begin() + static_cast<size_t>(y) * w * 4);
    stbi_image_free(data);
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    auto bytes = Files::ReadBytes(path, Files::MAX_ASSET_BYTES);
    if (!bytes) {
        Log::Warning("Cannot read the image " + path);
        return nullptr;
    }
    return LoadFromMemory(*bytes, path);
}

std::shared_ptr<Texture> Texture::White() {
    // Built once, on the first call, even if threads race. Callers share this object, so editing
    // its pixels affects them all.
    static std::shared_ptr<Texture> t = [] {
        auto w = std::make_shared<Texture>(4, 4, Color::white());
        w->name = "White";
        return w;
    }();
    return t;
}

namespace {
// stb may hand over the encoded file in several pieces, so each is appended; ctx is the output
// vector.
void AppendToVector(void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    auto* p = static_cast<uint8_t*>(data);
    v->insert(v->end(), p, p + size);
}
}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // A 2 x 2 image needs at least 16 bytes. The encoder gets only a pointer and a stride, so it
    // could not notice a short vector itself.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    std::vector<uint8_t> out;
    // Negative stride from the last row: the file gets the top row first.
    const uint8_t* last = rgba.data() + static_cast<size_t>(height - 1) * width * 4;
    if (!stbi_write_png_to_func(AppendToVector, &out, width, height, 4, last, -width * 4)) return false;
    // Opened only after encoding has succeeded, so a failed encode leaves an existing file
    // untouched.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

// Sprites ---------------------------------------------------------------------

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
                                       float ppu, const Vector4& border) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = ppu > 0 ? ppu : 100.f;
    s->border = border;
    if (s->texture) s->name = s->texture->name;
    return s;
}
std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, const Vector4& border) {
    if (!texture) return nullptr;
    // The size must be read before the move below empties the pointer.
    Rect r(0, 0, float(texture->width()), float(texture->height()));
    return Create(std::move(texture), r, {0.5f, 0.5f}, 100.f, border);
}

Vector4 Sprite::outerUV() const {
    if (!texture) return {0, 0, 1, 1};
    float w = float(texture->width()), h = float(texture->height());
    return {rect.x / w, rect.y / h, rect.xMax() / w, rect.yMax() / h};
}
// For RoundedRect(64, 16) the result is (0.25, 0.25, 0.75, 0.75): 16 of 64 pixels are taken off
// each side.
Vector4 Sprite::innerUV() const {
    if (!texture) return {0, 0, 1, 1};
    float w = float(texture->width()), h = float(texture->height());
    return {(rect.x + border.x) / w, (rect.y + border.y) / h, (rect.xMax() - border.z) / w, (rect.yMax() - border.w) / h};
}

namespace {
std::mutex g_spriteMutex;
// The map is never deleted, so cached sprites are not destroyed during static teardown at exit.
std::map<std::string, std::shared_ptr<Sprite>>& SpriteCache() {
    static auto* m = new std::map<std::string, std::shared_ptr<Sprite>>();
    return *m;
}
template <class F>
std::shared_ptr<Sprite> Cached(const std::string& key, F make) {
    std::lock_guard<std::mutex> lock(g_spriteMutex);
    auto& c = SpriteCache();
    if (auto it = c.find(key); it != c.end()) return it->second;
    // Runs under the lock, so a key is built only once. As std::mutex is not recursive, make must
    // not call Cached, and it must not return null.
    auto s = make();
    s->name = key;
    if (s->texture) s->texture->name = key;
    c[key] = s;
    return s;
}
// Coverage of a pixel by a shape given as a signed distance (negative inside), one pixel of smoothing.
float Coverage(float sd) { return Mathf::Clamp01(0.5f - sd); }
}  // namespace

std::shared_ptr<Sprite> Sprite::White() {
    return Cached("White", [] { return FromTexture(std::make_shared<Texture>(4, 4, Color::white())); });
}

std::shared_ptr<Sprite> Sprite::Circle(int d) {
    d = std::max(4, d);
    return Cached("Circle" + std::to_string(d), [d] {
        auto t = std::make_shared<Texture>(d, d);
        float r = d * 0.5f;
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) {
                float dist = std::hypot(x + 0.5f - r, y + 0.5f - r);
                // The edge lies one pixel inside the image so that the smoothing is not cut off.
                // For d = 64 it is at distance 31: alpha is 1 up to 30.5, 0.5 at 31 and 0 from
                // 31.5.
                t->SetPixel(x, y, {1, 1, 1, Coverage(dist - (r - 1.f))});
            }
        return FromTexture(t);
    });
}

std::shared_ptr<Sprite> Sprite::RingSprite(int d, float thickness) {
    d = std::max(8, d);
    // Thickness enters the key in whole thousandths, so values that differ by less can share one
    // sprite.
    return Cached("Ring" + std::to_string(d) + "_" + std::to_string(int(thickness * 1000)), [d, thickness] {
        auto t = std::make_shared<Texture>(d, d);
        float r = d * 0.5f, w = std::max(1.f, thickness * r);
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) {
                float dist = std::hypot(x + 0.5f - r, y + 0.5f - r);
                // Distance from the band's middle line, less half its width. For 128 and 0.12, w
                // is 7.68 and the middle radius 59.16, so the band runs from 55.32 to 63.
                float sd = std::abs(dist - (r - 1.f - w * 0.5f)) - w * 0.5f;
                t->SetPixel(x, y, {1, 1, 1, Coverage(sd)});
            }
        return FromTexture(t);
    });
}

std::shared_ptr<Sprite> Sprite::RoundedRect(int size, int radius) {
    size = std::max(4, size);
    radius = std::clamp(radius, 1, size / 2);
    return Cached("RoundedRect" + std::to_string(size) + "_" + std::to_string(radius), [size, radius] {
        auto t = std::make_shared<Texture>(size, size);
        float half = size * 0.5f, r = float(radius);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Offsets from the inner square that holds the corner centres. For 64 and 16,
                // pixel (0, 0) has qx = qy = 15.5, so sd is about 5.9 and alpha 0; at the middle
                // of the left edge sd is -0.5 and alpha 1.
                float qx = std::abs(x + 0.5f - half) - (half - r), qy = std::abs(y + 0.5f - half) - (half - r);
                float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
                float sd = outside + std::min(std::max(qx, qy), 0.f) - r;
                t->SetPixel(x, y, {1, 1, 1, Coverage(sd)});
            }
        return FromTexture(t, Vector4(float(radius)));
    });
}

std::shared_ptr<Sprite> Sprite::Arrow(int size) {
    size = std::max(8, size);
    return Cached("Arrow" + std::to_string(size), [size] {
        auto t = std::make_shared<Texture>(size, size);
        float s = float(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                // A triangle pointing up: apex at the top centre.
                float halfWidth = (s - py) * 0.5f;
                // The largest of the three terms decides: the slanted sides, the top limit and the
                // bottom limit. The limits leave the first and last pixel rows clear.
                float sd = std::max(std::abs(px - s * 0.5f) - halfWidth, std::max(py - s + 1.f, 1.f - py));
                t->SetPixel(x, y, {1, 1, 1, Coverage(sd)});
            }
        return FromTexture(t);
    });
}

// Not cached: each call reads the file again and creates a separate texture.
std::shared_ptr<Sprite> Sprite::Load(const std::string& path, const Vector4& border) {
    auto t = Texture::Load(path);
    if (!t) return nullptr;
    return FromTexture(t, border);
}

}  // namespace engine
