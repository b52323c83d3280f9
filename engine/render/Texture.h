#pragma once
// RGBA8 images on the CPU; the renderer uploads them on first use and after MarkChanged().
// Row 0 is the bottom row, as the GPU samples them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

class Texture {
public:
    Texture(int width, int height, const Color& fill = Color::clear());
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    int width() const { return _w; }
    int height() const { return _h; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    std::vector<uint8_t>& pixels() { return _pixels; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    // Grows or shrinks the image, clearing it.
    void Resize(int width, int height);
    void MarkChanged() { ++_version; }
    uint64_t version() const { return _version; }

    // Decodes a PNG or JPEG file; null (with a log line) when it cannot be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> LoadFromMemory(const std::vector<uint8_t>& bytes, const std::string& name);
    // Downloaded pictures: only PNG or JPEG data, and only up to `maxSide` pixels a side
    // (checked from the header, before any pixel is decoded); null with a log line otherwise.
    static std::shared_ptr<Texture> DecodePngOrJpeg(const std::vector<uint8_t>& bytes, const std::string& name,
                                                    int maxSide);
    // A shared 4 x 4 white image (plain colour quads).
    static std::shared_ptr<Texture> White();

    // Renderer side.
    uint32_t glId = 0;
    uint64_t uploadedVersion = 0;
    uint32_t glContext = 0;
    static std::function<void(uint32_t id, uint32_t context)> releaseGpu;

private:
    int _w, _h;
    std::vector<uint8_t> _pixels;
    uint64_t _version = 1;
};

// Writes RGBA8 pixels (row 0 at the bottom) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

}  // namespace engine
