#pragma once
// The one way live operations fetch a document: an engine web request (http and https
// only, also on redirects; a finite time-out on the engine clock; a body cap), then,
// for remote copies, LZF expansion bounded by the same kind of cap.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"

namespace Quobix::Config {

struct RemoteDocumentLimits {
    double timeoutSeconds = 3;
    size_t maxBodyBytes = 1u << 20;
    size_t maxExpandedBytes = 8u << 20;
    bool lzf = true;  // remote copies are LZF; a shipped copy inside a package is plain text
};

struct RemoteDocumentResult {
    bool done = false;
    bool ok = false;
    std::string text;   // the expanded document when ok
    std::string error;  // what failed otherwise
};

class RemoteDocument {
public:
    // Fetches `url` into `out` (filled when the routine ends).
    static engine::Routine Fetch(std::string url, RemoteDocumentLimits limits, std::shared_ptr<RemoteDocumentResult> out);
    // The address for logs and reports: no user-info, query values blanked.
    static std::string Redact(const std::string& url);
    // Whether the address is http or https.
    static bool IsWebAddress(const std::string& url);
};

}  // namespace Quobix::Config
