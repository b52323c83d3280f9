/*
 * Looks a region's system name up in a fixed table and pairs it with its display name. The lookup
 * never fails: a name without an entry comes back with the display name "Unknown", and the
 * S3Manager constructors search the handle's text for that word to refuse the region.
 */
#include "game/tools/RegionEndpoint.h"

#include <map>

namespace Quobix::Config::AWS {

RegionEndpoint RegionEndpoint::GetBySystemName(const std::string& systemName) {
    // Built once, on the first call, and shared read-only by later ones. No display name here may
    // contain "Unknown", or CheckRegion would refuse that region.
    static const std::map<std::string, std::string> regions = {
        {"af-south-1", "Africa (Cape Town)"},
        {"ap-east-1", "Asia Pacific (Hong Kong)"},
        {"ap-northeast-1", "Asia Pacific (Tokyo)"},
        {"ap-northeast-2", "Asia Pacific (Seoul)"},
        {"ap-northeast-3", "Asia Pacific (Osaka)"},
        {"ap-south-1", "Asia Pacific (Mumbai)"},
        {"ap-south-2", "Asia Pacific (Hyderabad)"},
        {"ap-southeast-1", "Asia Pacific (Singapore)"},
        {"ap-southeast-2", "Asia Pacific (Sydney)"},
        {"ap-southeast-3", "Asia Pacific (Jakarta)"},
        {"ca-central-1", "Canada (Central)"},
        {"cn-north-1", "China (Beijing)"},
        {"cn-northwest-1", "China (Ningxia)"},
        {"eu-central-1", "Europe (Frankfurt)"},
        {"eu-central-2", "Europe (Zurich)"},
        {"eu-north-1", "Europe (Stockholm)"},
        {"eu-south-1", "Europe (Milan)"},
        {"eu-south-2", "Europe (Spain)"},
        {"eu-west-1", "Europe (Ireland)"},
        {"eu-west-2", "Europe (London)"},
        {"eu-west-3", "Europe (Paris)"},
        {"me-central-1", "Middle East (UAE)"},
        {"me-south-1", "Middle East (Bahrain)"},
        {"sa-east-1", "South America (Sao Paulo)"},
        {"us-east-1", "US East (N. Virginia)"},
        {"us-east-2", "US East (Ohio)"},
        {"us-gov-east-1", "AWS GovCloud (US-East)"},
        {"us-gov-west-1", "AWS GovCloud (US-West)"},
        {"us-west-1", "US West (N. California)"},
        {"us-west-2", "US West (Oregon)"},
    };
    // The match is exact and case-sensitive: "eu-west-1" gives "Europe (Ireland)", while
    // "EU-WEST-1" gives "Unknown" and keeps the name as it was passed.
    auto it = regions.find(systemName);
    return {systemName, it == regions.end() ? "Unknown" : it->second};
}

}  // namespace Quobix::Config::AWS
