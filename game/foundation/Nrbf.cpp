/*
 * Writes and reads single values in a small subset of the .NET binary serialization format: a
 * string, a boxed primitive or an object of a registered class. Serialize emits a header, one root
 * record and an end marker; Deserialize walks the same sequence and refuses whatever departs from
 * it. Both look up class layouts in one shared registry, so a class has to be registered through
 * RegisterShape before its objects can be written or read. Failures come back as false or nullopt
 * with a reason in `error`.
 */
#include "game/foundation/Nrbf.h"

#include <cstring>
#include <map>

namespace QuobixPackages::Tech::BinaryPrefs {

// Linear search, first match wins. The pointer leads into `members`, so it dies with the object or
// when that list reallocates. A null string member is still found: the result is then a valid
// pointer to a monostate, not nullptr.
const NrbfMember* NrbfObject::Find(const std::string& name) const {
    for (auto& [n, v] : members)
        if (n == name) return &v;
    return nullptr;
}

namespace Nrbf {
namespace {

// Tag byte that opens each record. The numbers belong to the stored format, so changing one makes
// existing files unreadable.
enum Record : uint8_t {
    SerializedStreamHeader = 0,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
};
// Kind of a class member. A DateTime counts as primitive too, and its exact type follows as a
// PrimitiveType code.
enum BinaryType : uint8_t { BT_Primitive = 0, BT_String = 1 };
enum PrimitiveType : uint8_t { PT_Boolean = 1, PT_Double = 6, PT_Int32 = 8, PT_Single = 11, PT_DateTime = 13 };

// Object ids used when writing. The reader insists on 1 for the root but accepts another library
// id as long as it differs from the root's.
constexpr int32_t ROOT_ID = 1;
constexpr int32_t LIBRARY_ID = 2;
// Longest text we accept inside a preference file.
constexpr uint32_t MAX_STRING = 1u << 20;

// Created on first use and never destroyed, so registration and lookups also work during static
// initialisation and at exit. The order of a shape's members is the order of their names, types
// and values in the stream.
std::vector<NrbfClassShape>& Shapes() {
    static auto* shapes = new std::vector<NrbfClassShape>{
        // Counters of a rate-limited offer, stored under the rule record's type name.
        {"TriggerData",
         GAME_LIBRARY,
         {{"lastDate", NrbfMemberType::DateTime},
          {"lastSession", NrbfMemberType::Int32},
          {"lastLevel", NrbfMemberType::Int32},
          {"lastMap", NrbfMemberType::String},
          {"previousDay", NrbfMemberType::DateTime},
          {"triggersPerDay", NrbfMemberType::Int32},
          {"previousSession", NrbfMemberType::Int32},
          {"triggersPerSession", NrbfMemberType::Int32},
          {"previousGame", NrbfMemberType::Int32},
          {"triggersPerGame", NrbfMemberType::Int32}}},
    };
    return *shapes;
}

// A string has no primitive code. The 0 is never written or compared, because callers handle
// string members before asking.
uint8_t PrimitiveCode(NrbfMemberType t) {
    switch (t) {
        case NrbfMemberType::Int32: return PT_Int32;
        case NrbfMemberType::Boolean: return PT_Boolean;
        case NrbfMemberType::Single: return PT_Single;
        case NrbfMemberType::Double: return PT_Double;
        case NrbfMemberType::DateTime: return PT_DateTime;
        case NrbfMemberType::String: return 0;
    }
    return 0;
}

class Writer {
public:
    explicit Writer(std::vector<uint8_t>& out) : _out(out) {}
    void U8(uint8_t v) { _out.push_back(v); }
    template <class T> void Raw(T v) {
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));  // the format is little-endian, as is every target we build for
        _out.insert(_out.end(), b, b + sizeof(T));
    }
    void I32(int32_t v) { Raw(v); }
    // The byte length goes first, seven bits per byte with the lowest group leading, and the high
    // bit says that another byte follows. A length of 300 becomes 0xAC 0x02. The loop runs at
    // least once, so an empty string is written as a single 0 byte.
    void String(const std::string& s) {
        uint32_t n = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            U8(b);
        } while (n);
        _out.insert(_out.end(), s.begin(), s.end());
    }

private:
    std::vector<uint8_t>& _out;
};

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& in) : _in(in) {}
    bool U8(uint8_t& v) {
        if (_pos + 1 > _in.size()) return false;
        v = _in[_pos++];
        return true;
    }
    // The size is checked before copying, so a short input leaves both `v` and the position
    // unchanged. memcpy is needed because values follow strings of varying length and may sit at
    // an unaligned offset.
    template <class T> bool Raw(T& v) {
        if (_pos + sizeof(T) > _in.size()) return false;
        std::memcpy(&v, _in.data() + _pos, sizeof(T));
        _pos += sizeof(T);
        return true;
    }
    // Decodes the length written by Writer::String; five groups of seven bits are enough for 32
    // bits, so a sixth length byte is refused. The length is checked against the limit and the
    // remaining input before the text is copied. A failure can leave the position past the length
    // prefix, so callers give up and do not retry.
    bool String(std::string& s) {
        uint32_t n = 0;
        for (int i = 0;; ++i) {
            uint8_t b;
            if (i == 5 || !U8(b)) return false;
            n |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (n > MAX_STRING || _pos + n > _in.size()) return false;
        s.assign(reinterpret_cast<const char*>(_in.data() + _pos), n);
        _pos += n;
        return true;
    }
    bool AtEnd() const { return _pos == _in.size(); }

private:
    // Borrowed, not copied: the bytes have to outlive the Reader and stay unchanged while it is in
    // use.
    const std::vector<uint8_t>& _in;
    size_t _pos = 0;
};

struct BoxedPrimitive {
    const char* className;
    uint8_t code;
};
// Pairs each boxed type with the code its record must carry. Serialize spells out the same names
// and codes itself, so a type added here needs a branch there as well.
constexpr BoxedPrimitive BOXED[] = {
    {"System.Int32", PT_Int32}, {"System.Boolean", PT_Boolean}, {"System.Single", PT_Single}, {"System.Double", PT_Double}};

// Emits 17 bytes: the tag, then the root id, header id, major version 1 and minor version 0 as
// four 32-bit integers. Deserialize checks all of these but the header id.
void WriteHeader(Writer& w) {
    w.U8(SerializedStreamHeader);
    w.I32(ROOT_ID);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
}

// Writes the bare value without a tag; a bool takes one byte and a date its raw field. Strings and
// nulls match no branch and would write nothing, so Serialize deals with them before calling this.
void WritePrimitive(Writer& w, const NrbfMember& m) {
    if (auto* i = std::get_if<int32_t>(&m)) w.Raw(*i);
    else if (auto* b = std::get_if<bool>(&m)) w.U8(*b ? 1 : 0);
    else if (auto* f = std::get_if<float>(&m)) w.Raw(*f);
    else if (auto* d = std::get_if<double>(&m)) w.Raw(*d);
    else if (auto* t = std::get_if<NrbfDateTime>(&m)) w.Raw(t->raw);
}

// No conversions are made: an int32 in a Single member is a mismatch. A String member may also be
// null, which is held as a monostate.
bool MemberMatches(const NrbfMember& m, NrbfMemberType t) {
    switch (t) {
        case NrbfMemberType::Int32: return std::holds_alternative<int32_t>(m);
        case NrbfMemberType::Boolean: return std::holds_alternative<bool>(m);
        case NrbfMemberType::Single: return std::holds_alternative<float>(m);
        case NrbfMemberType::Double: return std::holds_alternative<double>(m);
        case NrbfMemberType::DateTime: return std::holds_alternative<NrbfDateTime>(m);
        case NrbfMemberType::String:
            return std::holds_alternative<std::string>(m) || std::holds_alternative<std::monostate>(m);
    }
    return false;
}

// The code decides how many bytes are taken, so callers check it against the expected type first.
// A bool byte other than 0 or 1 fails, as does an unlisted code, and `out` is left alone on
// failure.
bool ReadPrimitive(Reader& r, uint8_t code, NrbfMember& out) {
    switch (code) {
        case PT_Int32: {
            int32_t v;
            if (!r.Raw(v)) return false;
            out = v;
            return true;
        }
        case PT_Boolean: {
            uint8_t v;
            if (!r.U8(v) || v > 1) return false;
            out = v == 1;
            return true;
        }
        case PT_Single: {
            float v;
            if (!r.Raw(v)) return false;
            out = v;
            return true;
        }
        case PT_Double: {
            double v;
            if (!r.Raw(v)) return false;
            out = v;
            return true;
        }
        case PT_DateTime: {
            int64_t v;
            if (!r.Raw(v)) return false;
            out = NrbfDateTime{v};
            return true;
        }
    }
    return false;
}

// Lets a reader set the reason and leave in one return statement.
std::optional<BoxedValue> Fail(std::string& error, const std::string& why) {
    error = why;
    return std::nullopt;
}

// Starts just after the record's tag, which Deserialize has consumed. The class name picks the
// expected primitive code, and the record must then have exactly one member, called "m_value", of
// that type. A System.Int32 record carrying the code for a double is refused before its value is
// read.
std::optional<BoxedValue> ReadBoxedPrimitive(Reader& r, std::string& error) {
    int32_t id, count;
    std::string className, memberName;
    uint8_t binaryType, code;
    if (!r.Raw(id) || !r.String(className) || !r.Raw(count)) return Fail(error, "truncated record");
    if (id != ROOT_ID) return Fail(error, "unexpected object id");
    const BoxedPrimitive* kind = nullptr;
    for (auto& b : BOXED)
        if (className == b.className) kind = &b;
    if (!kind) return Fail(error, "unsupported type " + className);
    if (count != 1 || !r.String(memberName) || memberName != "m_value") return Fail(error, "unexpected members of " + className);
    if (!r.U8(binaryType) || !r.U8(code)) return Fail(error, "truncated record");
    if (binaryType != BT_Primitive || code != kind->code) return Fail(error, "unexpected member type of " + className);
    NrbfMember m;
    if (!ReadPrimitive(r, code, m)) return Fail(error, "truncated value");
    return std::visit(
        [](auto& v) -> BoxedValue {
            using V = std::decay_t<decltype(v)>;
            // The visitor has to compile for each alternative of NrbfMember, including the ones
            // that a boxed primitive cannot hold. The code check above lets through only these
            // four types, so the monostate branch is not reached.
            if constexpr (std::is_same_v<V, int32_t> || std::is_same_v<V, bool> || std::is_same_v<V, float> ||
                          std::is_same_v<V, double>)
                return v;
            else
                return std::monostate{};
        },
        m);
}

// Reads the library record and the class record that must follow it. The class part holds blocks
// in a fixed order: all names, all type bytes, the primitive codes, the library id, then the
// values. Names, count and order must equal the registered shape, so changing a shape makes files
// written with the old one unreadable.
std::optional<BoxedValue> ReadClass(Reader& r, std::string& error) {
    int32_t libraryId;
    std::string libraryName;
    if (!r.Raw(libraryId) || !r.String(libraryName)) return Fail(error, "truncated library record");
    uint8_t rec;
    if (!r.U8(rec) || rec != ClassWithMembersAndTypes) return Fail(error, "unsupported record after the library");
    int32_t id, count;
    std::string className;
    if (!r.Raw(id) || !r.String(className) || !r.Raw(count)) return Fail(error, "truncated class record");
    // Libraries and objects share one range of ids, so the library may not use the root's.
    if (id != ROOT_ID || libraryId == ROOT_ID) return Fail(error, "unexpected object id");
    const NrbfClassShape* shape = FindShape(className);
    if (!shape || shape->libraryName != libraryName) return Fail(error, "unsupported type " + className);
    if (count != static_cast<int32_t>(shape->members.size())) return Fail(error, "unexpected members of " + className);
    for (auto& [name, type] : shape->members) {
        std::string n;
        if (!r.String(n)) return Fail(error, "truncated class record");
        if (n != name) return Fail(error, "unexpected members of " + className);
    }
    for (auto& [name, type] : shape->members) {
        uint8_t bt;
        if (!r.U8(bt)) return Fail(error, "truncated class record");
        if (bt != (type == NrbfMemberType::String ? BT_String : BT_Primitive))
            return Fail(error, "unexpected member type of " + className + "." + name);
    }
    for (auto& [name, type] : shape->members) {
        // Strings have no entry in this block; reading a code for one would shift everything after
        // it.
        if (type == NrbfMemberType::String) continue;
        uint8_t code;
        if (!r.U8(code)) return Fail(error, "truncated class record");
        if (code != PrimitiveCode(type)) return Fail(error, "unexpected member type of " + className + "." + name);
    }
    int32_t refLibrary;
    // The class names its library by id, and it has to be the one just read.
    if (!r.Raw(refLibrary) || refLibrary != libraryId) return Fail(error, "unknown library");
    NrbfObject obj{className, libraryName, {}};
    for (auto& [name, type] : shape->members) {
        NrbfMember m;
        if (type == NrbfMemberType::String) {
            uint8_t sr;
            if (!r.U8(sr)) return Fail(error, "truncated value");
            // A string value carries its own tag, unlike a primitive: 10 stands for null and 6 for
            // a text with its id. Another tag is refused.
            if (sr == ObjectNull) {
                m = std::monostate{};
            } else if (sr == BinaryObjectString) {
                int32_t sid;
                std::string s;
                if (!r.Raw(sid) || !r.String(s)) return Fail(error, "truncated value");
                // The id is checked against the ids already taken and then dropped, as the text is
                // stored directly in the member.
                if (sid <= 0 || sid == ROOT_ID || sid == libraryId) return Fail(error, "unexpected object id");
                m = std::move(s);
            } else {
                return Fail(error, "unsupported record in " + className + "." + name);
            }
        } else if (!ReadPrimitive(r, PrimitiveCode(type), m)) {
            return Fail(error, "truncated value");
        }
        obj.members.emplace_back(name, std::move(m));
    }
    return BoxedValue{std::move(obj)};
}

}  // namespace

// Replaces a layout of the same class name in place, so there is one shape per name whatever its
// library. Adding a new one can reallocate the list, which invalidates pointers obtained from
// FindShape.
void RegisterShape(NrbfClassShape shape) {
    for (auto& s : Shapes())
        if (s.className == shape.className) {
            s = std::move(shape);
            return;
        }
    Shapes().push_back(std::move(shape));
}

// Matches on the class name alone, so callers compare the library name themselves. Use the pointer
// before the next RegisterShape call.
const NrbfClassShape* FindShape(const std::string& className) {
    for (auto& s : Shapes())
        if (s.className == className) return &s;
    return nullptr;
}

// Replaces the content of `out`. On failure `out` is left empty and `error` is set; on success
// `error` is not touched, so test the return value and not the text.
bool Serialize(const BoxedValue& value, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    Writer w(out);
    if (std::holds_alternative<std::monostate>(value)) {
        error = "no value to serialize";
        return false;
    }
    WriteHeader(w);
    if (auto* s = std::get_if<std::string>(&value)) {
        w.U8(BinaryObjectString);
        w.I32(ROOT_ID);
        w.String(*s);
    } else if (auto* obj = std::get_if<NrbfObject>(&value)) {
        const NrbfClassShape* shape = FindShape(obj->className);
        if (!shape || shape->libraryName != obj->libraryName) {
            error = "Type '" + obj->className + "' is not marked as serializable.";
            out.clear();
            return false;
        }
        if (obj->members.size() != shape->members.size()) {
            error = "members of '" + obj->className + "' do not match its layout";
            out.clear();
            return false;
        }
        // Members are compared by position, not looked up by name. This runs before the object's
        // first record is written, so the code below can rely on matching counts and types.
        for (size_t i = 0; i < shape->members.size(); ++i)
            if (obj->members[i].first != shape->members[i].first ||
                !MemberMatches(obj->members[i].second, shape->members[i].second)) {
                error = "member '" + shape->members[i].first + "' of '" + obj->className + "' does not match its layout";
                out.clear();
                return false;
            }
        // The library record has to come before the class that refers to it; ReadClass expects
        // exactly this sequence.
        w.U8(BinaryLibrary);
        w.I32(LIBRARY_ID);
        w.String(shape->libraryName);
        w.U8(ClassWithMembersAndTypes);
        w.I32(ROOT_ID);
        w.String(shape->className);
        w.I32(static_cast<int32_t>(shape->members.size()));
        for (auto& [name, type] : shape->members) w.String(name);
        for (auto& [name, type] : shape->members) w.U8(type == NrbfMemberType::String ? BT_String : BT_Primitive);
        for (auto& [name, type] : shape->members)
            if (type != NrbfMemberType::String) w.U8(PrimitiveCode(type));
        w.I32(LIBRARY_ID);
        // String ids start at 3, after the root and the library, and only real strings use one up.
        // If the first string member is null and the second has text, the second gets 3.
        int32_t nextId = LIBRARY_ID + 1;
        for (auto& [name, m] : obj->members) {
            if (auto* s = std::get_if<std::string>(&m)) {
                w.U8(BinaryObjectString);
                w.I32(nextId++);
                w.String(*s);
            } else if (std::holds_alternative<std::monostate>(m)) {
                w.U8(ObjectNull);
            } else {
                WritePrimitive(w, m);
            }
        }
    } else {
        NrbfMember m;
        const char* className = nullptr;
        uint8_t code = 0;
        // Each branch sets value, name and code together, and they have to agree with BOXED or
        // Deserialize will refuse the result.
        if (auto* i = std::get_if<int32_t>(&value)) m = *i, className = "System.Int32", code = PT_Int32;
        else if (auto* b = std::get_if<bool>(&value)) m = *b, className = "System.Boolean", code = PT_Boolean;
        else if (auto* f = std::get_if<float>(&value)) m = *f, className = "System.Single", code = PT_Single;
        else if (auto* d = std::get_if<double>(&value)) m = *d, className = "System.Double", code = PT_Double;
        // With the header and the end marker, a boxed int32 takes 54 bytes, the last five being
        // its value and the end tag.
        w.U8(SystemClassWithMembersAndTypes);
        w.I32(ROOT_ID);
        w.String(className);
        w.I32(1);
        w.String("m_value");
        w.U8(BT_Primitive);
        w.U8(code);
        WritePrimitive(w, m);
    }
    w.U8(MessageEnd);
    return true;
}

// Accepts only a complete stream with root id 1 and version 1.0. The header id is read to move
// past it but not compared. As in Serialize, `error` is written only on failure.
std::optional<BoxedValue> Deserialize(const std::vector<uint8_t>& bytes, std::string& error) {
    Reader r(bytes);
    uint8_t rec;
    int32_t rootId, headerId, major, minor;
    if (!r.U8(rec) || rec != SerializedStreamHeader) return Fail(error, "missing stream header");
    if (!r.Raw(rootId) || !r.Raw(headerId) || !r.Raw(major) || !r.Raw(minor)) return Fail(error, "truncated stream header");
    if (rootId != ROOT_ID || major != 1 || minor != 0) return Fail(error, "unsupported stream header");
    if (!r.U8(rec)) return Fail(error, "no object in the stream");
    std::optional<BoxedValue> value;
    switch (rec) {
        case BinaryObjectString: {
            int32_t id;
            std::string s;
            if (!r.Raw(id) || !r.String(s)) return Fail(error, "truncated string");
            if (id != ROOT_ID) return Fail(error, "unexpected object id");
            value = BoxedValue{std::move(s)};
            break;
        }
        case SystemClassWithMembersAndTypes: value = ReadBoxedPrimitive(r, error); break;
        case BinaryLibrary: value = ReadClass(r, error); break;
        default: return Fail(error, "unsupported record type " + std::to_string(rec));
    }
    // The helper has already stored its reason, so it is not overwritten here.
    if (!value) return std::nullopt;
    if (!r.U8(rec) || rec != MessageEnd) return Fail(error, "missing end of stream");
    // The end marker must be the last byte; a valid value followed by extra data is refused as a
    // whole.
    if (!r.AtEnd()) return Fail(error, "data after the end of stream");
    return value;
}

}  // namespace Nrbf
}  // namespace QuobixPackages::Tech::BinaryPrefs
