#pragma once
// Text to UTF-8 bytes to a raw LZF stream (LibLZF format, no header, the expanded
// length not stored) and back. Downloaded configuration and news files use it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quobix::Util {

class CompressionUtils {
public:
    // Largest text an LZF stream may expand to; a stream that needs more is refused.
    static constexpr size_t MAX_EXPANDED_SIZE = 64u << 20;

    // Empty text gives an empty stream.
    static std::vector<uint8_t> Compress(const std::string& str);
    // The expanded text, or nothing (logged) when the bytes are not an LZF stream,
    // are empty, or expand beyond MAX_EXPANDED_SIZE. Callers treat nothing as a failed load.
    static std::optional<std::string> Uncompress(const std::vector<uint8_t>& bytes);
    // The same with a smaller limit of its own (a downloaded document's cap).
    static std::optional<std::string> Uncompress(const std::vector<uint8_t>& bytes, size_t maxExpandedSize);
};

}  // namespace Quobix::Util
