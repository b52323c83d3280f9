#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/foundation/CompressionUtils.h"

using Quobix::Util::CompressionUtils;

TEST(Compression, RoundTripsTextIncludingNonAscii) {
    const std::string texts[] = {
        "a",
        R"({"structure":["key","value"],"items":[["bonus_reward_multiplier","2"]]})",
        "Vorl \xE6\xB4\x9E \xE7\xA9\xB4 \xC3\xA9t\xC3\xA9 \xF0\x9F\x8C\x80",
        std::string(100000, 'z') + "end",
    };
    for (auto& t : texts) {
        auto packed = CompressionUtils::Compress(t);
        ASSERT_FALSE(packed.empty());
        auto back = CompressionUtils::Uncompress(packed);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, t);
    }
    // Highly repetitive text expands far beyond the first guess of the output size.
    EXPECT_LT(CompressionUtils::Compress(texts[3]).size(), 2000u);
}

TEST(Compression, CorruptOrEmptyStreamsAreErrors) {
    engine::Log::SetConsole(false);
    engine::LogCapture log;
    std::string varied;
    for (int i = 0; i < 200; ++i) varied += static_cast<char>('!' + (i * 37) % 90);
    auto packed = CompressionUtils::Compress(varied);
    // Cut inside the first run of literals.
    std::vector<uint8_t> truncated(packed.begin(), packed.begin() + 10);
    // A back reference before the start of the output.
    std::vector<uint8_t> badReference = {0x00, 'a', 0x20, 0x40};
    for (auto& bytes : {std::vector<uint8_t>{}, truncated, badReference}) EXPECT_FALSE(CompressionUtils::Uncompress(bytes));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    engine::Log::SetConsole(true);
}
