// The shipped kit settings must hand out exactly the records' defaults, so that a run
// without network plays as the defaults say.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/storage/Files.h"
#include "game/foundation/TuningRecords.h"

namespace {
// Turns a default-constructed R into the JSON form of a remote item and compares it field by field
// with the shipped item stored under typeName.
template <class R>
void ExpectShippedEqualsDefaults(const nlohmann::json& items, const char* typeName) {
    // A failed assertion leaves this helper but not the test that calls it, so the remaining
    // records are still compared.
    ASSERT_TRUE(items.contains(typeName)) << typeName;
    R defaults;
    nlohmann::json expected = kit::ToRemoteItem(defaults, typeName);
    const nlohmann::json& shipped = items.at(typeName);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        ASSERT_TRUE(shipped.contains(it.key())) << typeName << "." << it.key();
        // Fractions get a small tolerance because a float widened to double is not the decimal in
        // the file: 0.1f becomes about 0.1000000015. Other values must match exactly.
        if (it->is_number_float())
            EXPECT_NEAR(shipped[it.key()].get<double>(), it->get<double>(), 1e-6) << typeName << "." << it.key();
        else
            EXPECT_EQ(shipped[it.key()], *it) << typeName << "." << it.key();
    }
    // The loop walks over the record's own fields, so an extra field in the settings would show up
    // only in this count.
    EXPECT_EQ(shipped.size(), expected.size()) << typeName << " has fields no record reads";
}
}  // namespace

TEST(KitDefaults, ShippedRemoteItemsEqualTheRecordsConstructorDefaults) {
    auto text = engine::Files::ReadText(std::string(VORL_SOURCE_DIR) + "/content/kit/KitSettings.json");
    ASSERT_TRUE(text.has_value());
    auto settings = nlohmann::json::parse(*text);
    const auto& items = settings.at("remoteItems");
    // The name is passed as text because it is the key of the item in the settings; it has to be
    // kept in step with the type by hand.
    ExpectShippedEqualsDefaults<ExtraTimeConfig>(items, "ExtraTimeConfig");
    ExpectShippedEqualsDefaults<ExtraTimeTriggerConfig>(items, "ExtraTimeTriggerConfig");
    ExpectShippedEqualsDefaults<StartBiggerGameOver>(items, "StartBiggerGameOver");
    ExpectShippedEqualsDefaults<HalfTimeConfig>(items, "HalfTimeConfig");
    ExpectShippedEqualsDefaults<GeneralConfig>(items, "GeneralConfig");
    ExpectShippedEqualsDefaults<CatchUpConfig>(items, "CatchUpConfig");
    ExpectShippedEqualsDefaults<CurrencyConfig>(items, "CurrencyConfig");
    ExpectShippedEqualsDefaults<BlackVorlConfig>(items, "BlackVorlConfig");
    ExpectShippedEqualsDefaults<ScoreConfig>(items, "ScoreConfig");
}
