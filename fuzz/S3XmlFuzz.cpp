// The storage service's XML replies: error texts and listings, read with expat.
#include "fuzz/Harness.h"
#include "game/tools/S3Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string body = fuzz::Text(data, size);
    (void)Quobix::Config::AWS::S3Xml::ErrorText(body);
    (void)Quobix::Config::AWS::S3Xml::ListedKeys(body);
    return 0;
}
