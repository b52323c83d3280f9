/*
 * Pulls an error's code and message, or a listing's keys, out of a reply in one pass of expat's
 * callbacks. Start and End keep the path of open elements, Chars gathers the current text, and End
 * stores it when the path matches. The public functions then accept the result only if the whole
 * body parsed and the root element is the expected one.
 */
#include "game/tools/S3Xml.h"

#include <expat.h>

#include <memory>

namespace Quobix::Config::AWS::S3Xml {

namespace {

// Element path and the texts of the leaf elements we want.
struct Reader {
    // Local names of the open elements, outermost first; empty only outside the root, which is how
    // Start recognises the root.
    std::vector<std::string> path;
    std::string text;
    std::string root;
    std::string code, message;
    std::vector<std::string> keys;

    // Drops a prefix, so "s3:Key" matches as "Key".
    static std::string Local(const char* name) {
        std::string n = name;
        auto colon = n.rfind(':');  // a namespaced name arrives as "uri:local" only with NS parsing; plain here
        return colon == std::string::npos ? n : n.substr(colon + 1);
    }
    static void Start(void* user, const char* name, const char**) {
        auto* r = static_cast<Reader*>(user);
        if (r->path.empty()) r->root = Local(name);
        r->path.push_back(Local(name));
        // Drops the text seen before a child, such as indentation, so it can't leak into the
        // child's value.
        r->text.clear();
    }
    // Matches the full path and depth, so a Key anywhere but directly in a listing's Contents is
    // ignored. The path must be popped after these tests, since its last entry is the closing
    // element.
    static void End(void* user, const char*) {
        auto* r = static_cast<Reader*>(user);
        const auto& p = r->path;
        if (p.size() == 2 && p[0] == "Error" && p[1] == "Code") r->code = r->text;
        if (p.size() == 2 && p[0] == "Error" && p[1] == "Message") r->message = r->text;
        if (p.size() == 3 && p[0] == "ListBucketResult" && p[1] == "Contents" && p[2] == "Key") r->keys.push_back(r->text);
        r->path.pop_back();
        r->text.clear();
    }
    // Appends because expat may deliver one text in several pieces, for instance around an entity.
    static void Chars(void* user, const char* s, int len) { static_cast<Reader*>(user)->text.append(s, len); }
};

// The final flag makes a body that is empty or cut short fail. The reader may be partly filled by
// then, so callers test the result before using it.
bool Parse(const std::string& body, Reader& reader) {
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), &XML_ParserFree);
    if (!parser) return false;
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), &Reader::Start, &Reader::End);
    XML_SetCharacterDataHandler(parser.get(), &Reader::Chars);
    return XML_Parse(parser.get(), body.data(), static_cast<int>(body.size()), XML_TRUE) == XML_STATUS_OK;
}

}  // namespace

// A reply without a Code counts as no error reply; one without a Message still gives "Code: ".
std::optional<std::string> ErrorText(const std::string& body) {
    Reader r;
    if (!Parse(body, r) || r.root != "Error" || r.code.empty()) return std::nullopt;
    return r.code + ": " + r.message;
}

// A listing without entries gives an empty vector, which callers can tell from no listing.
std::optional<std::vector<std::string>> ListedKeys(const std::string& body) {
    Reader r;
    if (!Parse(body, r) || r.root != "ListBucketResult") return std::nullopt;
    return r.keys;
}

}  // namespace Quobix::Config::AWS::S3Xml
