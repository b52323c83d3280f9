#pragma once
// An A/B group (table "ABTGroup"): who may be drawn into it, and when.
#include <string>
#include <vector>

#include "game/Config/Model/IConfigModel.h"

namespace Quobix::Config::Model {

class CMABTGroup : public IConfigModel {
public:
    std::string id;
    bool active = false;
    float rolloutPercentage = 0;
    std::string startDate;
    std::string endDate;
    int minConfigVersion = 0;
    int maxConfigVersion = 0;
    std::vector<std::string> languages;
    std::vector<std::string> platforms;
    bool filterTimeZone = false;
    int minTimeZone = 0;
    int maxTimeZone = 0;

    const std::string& Id() const override { return id; }
    bool Active() const { return active; }
    float RolloutPercentage() const { return rolloutPercentage; }

    // Switched on, within its dates, the flat configuration's version range and the
    // device's time-zone range. A date that does not parse makes the group inactive.
    bool CheckActive(bool verbose) const;
    // The device's language and platform are among the group's lists (empty: all).
    bool CheckUser(bool verbose) const;

    static const Quobix::Reflection::TypeInfo& StaticType();
    const Quobix::Reflection::TypeInfo& GetType() const override { return StaticType(); }
};

}  // namespace Quobix::Config::Model
