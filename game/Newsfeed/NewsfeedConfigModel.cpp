/*
 * Parses the small configuration document into a model, field by field, and prints it for the log.
 * A null value is treated like a missing key, so the default stays, while a value of the wrong
 * kind rejects the whole document. Unknown keys are ignored.
 */
#include "game/Newsfeed/NewsfeedConfigModel.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Quobix::Newsfeed {

std::optional<NewsfeedConfigModel> NewsfeedConfigModel::Parse(const std::string& text, std::string& error) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "the document is not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the document is not a JSON object";
        return std::nullopt;
    }
    NewsfeedConfigModel m;
    if (auto it = doc.find("Enabled"); it != doc.end() && !it->is_null()) {
        if (!it->is_boolean()) {
            error = "Enabled must be true or false";
            return std::nullopt;
        }
        m.Enabled = it->get<bool>();
    }
    if (auto it = doc.find("Version"); it != doc.end() && !it->is_null()) {
        // The range is tested in the number's own type before the cast to int. 4294967296 is held
        // as unsigned and exceeds 2147483647, so it is refused instead of being cut to 0; -1 is
        // held as signed and fails the test against 0. 5.0 is refused as well, being a
        // floating-point value.
        if (!it->is_number_integer() || (it->is_number_unsigned() ? it->get<uint64_t>() > INT32_MAX
                                                                    : (it->get<int64_t>() < 0 ||
                                                                       it->get<int64_t>() > INT32_MAX))) {
            error = "Version must be a whole number from 0";
            return std::nullopt;
        }
        m.Version = static_cast<int>(it->get<int64_t>());
    }
    if (auto it = doc.find("FileURL"); it != doc.end() && !it->is_null()) {
        if (!it->is_string()) {
            error = "FileURL must be text";
            return std::nullopt;
        }
        m.FileURL = it->get<std::string>();
    }
    return m;
}

std::string NewsfeedConfigModel::ToString() const {
    return std::string("Enabled: ") + (Enabled ? "True" : "False") + ", Version: " + std::to_string(Version) +
           ", FileURL: " + FileURL;
}

}  // namespace Quobix::Newsfeed
