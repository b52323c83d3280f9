/*
 * Turns the text lists and the score fields of the tuning records into values that can be looked
 * up by index. Both lists are split at commas and parsed piece by piece. A bad multiplier keeps
 * its place as 1, while a bad price is dropped and later prices move up one index.
 */
#include "game/foundation/TuningRecords.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/foundation/TextNumbers.h"

namespace {
std::vector<std::string_view> SplitComma(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t c = s.find(',', start);
        // Empty pieces are kept: "1,,2" gives three, and an empty text gives one.
        out.push_back(s.substr(start, c == std::string_view::npos ? std::string_view::npos : c - start));
        if (c == std::string_view::npos) break;
        start = c + 1;
    }
    return out;
}
}  // namespace

void CatchUpConfig::SetMultiplier() {
    for (std::string_view piece : SplitComma(Mutlipliers)) {
        auto v = TextNumbers::ParseFloat(piece);
        if (v && !(std::isfinite(*v) && *v >= 0 && *v <= MAX_MULTIPLIER)) {
            engine::Log::Warning("[CatchUpConfig] multiplier " + std::string(piece) + " is outside 0 .. " +
                                 TextNumbers::Format(MAX_MULTIPLIER) + "; 1 is used");
            v.reset();
        }
        // One entry per piece keeps index and leaderboard position aligned: "2,x,500" gives 2, 1,
        // 1.
        _realMultipliers.push_back(v.value_or(1.f));
    }
}

const std::vector<double>& CurrencyConfig::SkinPricesList() {
    if (_skinprices) return *_skinprices;
    std::vector<double> prices;
    if (!SkinPricesString.empty()) {
        for (std::string_view piece : SplitComma(SkinPricesString)) {
            auto v = TextNumbers::ParseDouble(piece);
            if (v && !(std::isfinite(*v) && *v >= 0)) {
                engine::Log::Warning("[CurrencyConfig] skipped the skin price " + std::string(piece));
                v.reset();
            }
            if (v) {
                prices.push_back(*v);
                engine::Log::Info("Added + " + TextNumbers::Format(*v));
            }
        }
    }
    // An empty list is cached too, and later changes to SkinPricesString are not seen.
    _skinprices = std::move(prices);
    return *_skinprices;
}

int ScoreConfig::RequiredLevel(int points) const {
    const int table[18] = {Score1,  Score2,  Score3,  Score4,  Score5,  Score6,  Score7,  Score8,  Score9,
                           Score10, Score11, Score12, Score13, Score14, Score15, Score16, Score17, Score18};
    if (points >= 1 && points <= 18) return table[points - 1];
    return points;
}
