#pragma once
// The storage provider's regions by system name ("eu-west-1"). A name outside the table
// gives a handle whose text form reads "Unknown", as the provider's own client does.
#include <string>

namespace Quobix::Config::AWS {

struct RegionEndpoint {
    std::string SystemName;
    std::string DisplayName;

    static RegionEndpoint GetBySystemName(const std::string& systemName);
    // "US East (N. Virginia) (us-east-1)"; "Unknown (xx-1)" for a name outside the table.
    std::string ToString() const { return DisplayName + " (" + SystemName + ")"; }
};

// Where the provider lists its region names (quoted by the region check).
inline constexpr const char* REGION_LIST_ADDRESS = "https://docs.aws.amazon.com/general/latest/gr/s3.html";

}  // namespace Quobix::Config::AWS
