/*
 * Packs text into a bare LZF stream and expands it again. Since the stream does not carry its
 * expanded length, expansion guesses a buffer size and retries with a larger one until the text
 * fits or a limit is reached. Failures are logged and come back as an empty vector when packing
 * and as no value when expanding.
 */
#include "game/foundation/CompressionUtils.h"

#include <liblzf/lzf.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "engine/core/Log.h"

namespace Quobix::Util {

std::vector<uint8_t> CompressionUtils::Compress(const std::string& str) {
    if (str.empty()) return {};
    // The bound leaves room for the enlarged output buffer, whose size must also fit the unsigned
    // lengths passed to lzf_compress.
    if (str.size() > UINT_MAX / 2) {
        engine::Log::Error("[CompressionUtils.Compress] text too large");
        return {};
    }
    // Incompressible input grows by one control byte per 32 literals.
    std::vector<uint8_t> out(str.size() + str.size() / 16 + 64);
    unsigned n = lzf_compress(str.data(), static_cast<unsigned>(str.size()), out.data(), static_cast<unsigned>(out.size()));
    if (n == 0) {
        engine::Log::Error("[CompressionUtils.Compress] compression failed");
        return {};
    }
    out.resize(n);
    return out;
}

std::optional<std::string> CompressionUtils::Uncompress(const std::vector<uint8_t>& bytes) {
    return Uncompress(bytes, MAX_EXPANDED_SIZE);
}

std::optional<std::string> CompressionUtils::Uncompress(const std::vector<uint8_t>& bytes, size_t maxExpandedSize) {
    // A caller can lower the cap but not raise it above MAX_EXPANDED_SIZE.
    const size_t limit = std::min(maxExpandedSize, MAX_EXPANDED_SIZE);
    if (bytes.empty()) {
        engine::Log::Error("[CompressionUtils.Uncompress] empty stream");
        return std::nullopt;
    }
    if (bytes.size() > limit) {
        engine::Log::Error("[CompressionUtils.Uncompress] stream too large");
        return std::nullopt;
    }
    // A 1000-byte stream starts at 4096 bytes, then tries 8192, 16384 and so on, with the last try
    // cut to exactly the limit.
    size_t capacity = std::max<size_t>(bytes.size() * 4, 4096);
    for (;;) {
        capacity = std::min(capacity, limit);
        std::string out(capacity, '\0');
        // A return of 0 covers both a short buffer and bad data, and only errno tells them apart,
        // so a stale value must not survive into the check. E2BIG means retry; anything else ends
        // the loop.
        errno = 0;
        unsigned n = lzf_decompress(bytes.data(), static_cast<unsigned>(bytes.size()), out.data(),
                                    static_cast<unsigned>(out.size()));
        if (n > 0) {
            out.resize(n);
            return out;
        }
        if (errno != E2BIG) {
            engine::Log::Error("[CompressionUtils.Uncompress] the data is not a valid LZF stream");
            return std::nullopt;
        }
        if (capacity >= limit) {
            engine::Log::Error("[CompressionUtils.Uncompress] the stream expands beyond the size limit");
            return std::nullopt;
        }
        capacity *= 2;
    }
}

}  // namespace Quobix::Util
