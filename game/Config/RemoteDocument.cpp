/*
 * Downloads a document over the web and delivers its text or an error through a shared result.
 * Fetch checks the address with IsWebAddress before sending anything, waits for the request, then
 * copies or expands the body. Each way out goes through one helper that sets done last, so the
 * other fields may be read once done is true.
 */
#include "game/Config/RemoteDocument.h"

#include <cctype>

#include "engine/net/WebRequest.h"
#include "game/foundation/CompressionUtils.h"

namespace Quobix::Config {

bool RemoteDocument::IsWebAddress(const std::string& url) {
    size_t p = url.find("://");
    if (p == std::string::npos) return false;
    std::string scheme = url.substr(0, p);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The scheme may be in any letter case, and at least one character must follow "://".
    return (scheme == "http" || scheme == "https") && url.size() > p + 3;
}

std::string RemoteDocument::Redact(const std::string& url) {
    std::string out = url;
    size_t scheme = out.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t hostEnd = out.find_first_of("/?#", hostStart);
    std::string authority = out.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // The last "@" ends the user-info, so an earlier one inside it is cut away as well.
    if (size_t at = authority.rfind('@'); at != std::string::npos)
        out = out.substr(0, hostStart) + authority.substr(at + 1) +
              (hostEnd == std::string::npos ? "" : out.substr(hostEnd));
    size_t q = out.find('?');
    if (q == std::string::npos) return out;
    size_t hash = out.find('#', q);
    std::string query = out.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
    std::string redacted;
    size_t start = 0;
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        std::string part = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        size_t eq = part.find('=');
        if (!redacted.empty()) redacted += "&";
        // Names stay readable and values go: "a=1&b&c=2" becomes "a=...&b&c=...".
        redacted += eq == std::string::npos ? part : part.substr(0, eq) + "=...";
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    // A fragment after the query is left out of the result.
    return out.substr(0, q + 1) + redacted;
}

// Parameters are taken by value so that the coroutine owns them across the wait; references could
// outlive the caller's arguments.
engine::Routine RemoteDocument::Fetch(std::string url, RemoteDocumentLimits limits,
                                      std::shared_ptr<RemoteDocumentResult> out) {
    auto finish = [&](bool ok, std::string text, std::string error) {
        out->ok = ok;
        out->text = std::move(text);
        out->error = std::move(error);
        out->done = true;
    };
    if (!IsWebAddress(url)) {
        finish(false, "", "not an http(s) address");
        co_return;
    }
    engine::WebRequestOptions options;
    options.timeoutSeconds = limits.timeoutSeconds;
    options.maxBodyBytes = limits.maxBodyBytes;
    auto request = engine::WebRequest::Get(url, options);
    co_await engine::WaitForWebRequest(request);
    if (request->result() != engine::WebResult::Success) {
        // Uses the result's name when the request gives no error text, so a failure has a reason
        // to show.
        finish(false, "", request->error().empty() ? engine::WebResultName(request->result()) : request->error());
        co_return;
    }
    const auto& body = request->data();
    if (body.empty()) {
        finish(false, "", "empty body");
        co_return;
    }
    if (!limits.lzf) {
        finish(true, std::string(body.begin(), body.end()), "");
        co_return;
    }
    // A small body can expand greatly, so the output has its own limit, separate from
    // maxBodyBytes.
    auto text = Quobix::Util::CompressionUtils::Uncompress(body, limits.maxExpandedBytes);
    if (!text) {
        finish(false, "", "the body is not an LZF stream within " + std::to_string(limits.maxExpandedBytes) + " bytes");
        co_return;
    }
    finish(true, std::move(*text), "");
}

}  // namespace Quobix::Config
