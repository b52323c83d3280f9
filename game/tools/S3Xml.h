#pragma once
// The storage service's XML replies, read with expat.
#include <optional>
#include <string>
#include <vector>

namespace Quobix::Config::AWS::S3Xml {

// "Code: Message" of an <Error> reply; none when the body is no such reply.
std::optional<std::string> ErrorText(const std::string& body);
// The <Contents><Key> texts of a listing, in reply order; none when the body is no listing.
std::optional<std::vector<std::string>> ListedKeys(const std::string& body);

}  // namespace Quobix::Config::AWS::S3Xml
