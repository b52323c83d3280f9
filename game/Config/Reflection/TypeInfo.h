#pragma once
// An explicit registry of the types whose members are reached by name: each type lists
// its fields in declaration order (name, column, kind, get and set) and its callable
// methods. Nothing is found that a type did not list, so text from a document can only
// ever touch the members named here.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Quobix::Reflection {

struct TypeInfo;

// Base of every object reachable by name.
class Reflectable {
public:
    virtual ~Reflectable() = default;
    virtual const TypeInfo& GetType() const = 0;
};

using Object = std::shared_ptr<Reflectable>;

// Kinds of value, in the order of the Value alternatives.
enum class ValueType { None, Bool, Int, Float, String, BoolArray, IntArray, FloatArray, StringArray, Object, ObjectArray };
const char* ValueTypeName(ValueType t);

using Value = std::variant<std::monostate, bool, int, float, std::string, std::vector<bool>, std::vector<int>,
                           std::vector<float>, std::vector<std::string>, Object, std::vector<Object>>;

inline ValueType TypeOf(const Value& v) { return static_cast<ValueType>(v.index()); }
inline bool IsArray(ValueType t) {
    return t == ValueType::BoolArray || t == ValueType::IntArray || t == ValueType::FloatArray ||
           t == ValueType::StringArray || t == ValueType::ObjectArray;
}
// The element kind of an array kind (None for a scalar).
ValueType ElementType(ValueType arrayType);
inline bool IsReference(ValueType t) { return t == ValueType::Object || t == ValueType::ObjectArray; }

enum class MemberKind { Field, Method };

struct ParameterInfo {
    std::string name;
    ValueType type = ValueType::None;
    Value defaultValue;
};

struct MemberInfo {
    std::string name;
    MemberKind kind = MemberKind::Field;
    // Field: its kind; method: its result's kind.
    ValueType type = ValueType::None;
    // Object fields: the declared record type.
    const TypeInfo* elementType = nullptr;
    // Documents' column name (the field name unless a type says otherwise).
    std::string column;
    std::function<Value(const Reflectable&)> get;
    // Takes a value already of `type`; false when it does not fit (an object of another type).
    std::function<bool(Reflectable&, const Value&)> set;
    std::vector<ParameterInfo> parameters;
    std::function<Value(Reflectable&, const std::vector<Value>&)> invoke;
};

struct TypeInfo {
    std::string name;      // "CMReward"
    std::string fullName;  // "Quobix.Config.Model.CMReward"
    std::function<Object()> create;
    std::vector<MemberInfo> members;

    // Fields in declaration order.
    std::vector<const MemberInfo*> Fields() const;
};

namespace detail {
template <class F>
struct FieldTraits;
template <>
struct FieldTraits<bool> {
    static constexpr ValueType type = ValueType::Bool;
};
template <>
struct FieldTraits<int> {
    static constexpr ValueType type = ValueType::Int;
};
template <>
struct FieldTraits<float> {
    static constexpr ValueType type = ValueType::Float;
};
template <>
struct FieldTraits<std::string> {
    static constexpr ValueType type = ValueType::String;
};
template <>
struct FieldTraits<std::vector<bool>> {
    static constexpr ValueType type = ValueType::BoolArray;
};
template <>
struct FieldTraits<std::vector<int>> {
    static constexpr ValueType type = ValueType::IntArray;
};
template <>
struct FieldTraits<std::vector<float>> {
    static constexpr ValueType type = ValueType::FloatArray;
};
template <>
struct FieldTraits<std::vector<std::string>> {
    static constexpr ValueType type = ValueType::StringArray;
};
template <class U>
struct FieldTraits<std::shared_ptr<U>> {
    static constexpr ValueType type = ValueType::Object;
};
template <class U>
struct FieldTraits<std::vector<std::shared_ptr<U>>> {
    static constexpr ValueType type = ValueType::ObjectArray;
};
template <class F>
struct Pointee {
    using type = void;
};
template <class U>
struct Pointee<std::shared_ptr<U>> {
    using type = U;
};
template <class U>
struct Pointee<std::vector<std::shared_ptr<U>>> {
    using type = U;
};
}  // namespace detail

// Builds a type's entry from member pointers:
//   TypeBuilder<CMReward>("CMReward", "Quobix.Config.Model.CMReward")
//       .Field("id", &CMReward::id).Field("templateId", &CMReward::templateId, "prefabId").Build();
template <class T>
class TypeBuilder {
public:
    TypeBuilder(std::string name, std::string fullName) {
        _type.name = std::move(name);
        _type.fullName = std::move(fullName);
        _type.create = [] { return std::make_shared<T>(); };
    }

    template <class F>
    TypeBuilder& Field(const char* name, F T::*ptr, const char* column = nullptr) {
        std::string memberName(name);
        std::string columnName(column ? column : name);
        MemberInfo m;
        m.name = std::move(memberName);
        m.kind = MemberKind::Field;
        m.type = detail::FieldTraits<F>::type;
        m.column = std::move(columnName);
        using U = typename detail::Pointee<F>::type;
        if constexpr (!std::is_void_v<U>) m.elementType = &U::StaticType();
        m.get = [ptr](const Reflectable& r) -> Value {
            const F& f = static_cast<const T&>(r).*ptr;
            if constexpr (std::is_void_v<U>) {
                return Value(f);
            } else if constexpr (detail::FieldTraits<F>::type == ValueType::Object) {
                return Value(Object(f));
            } else {
                std::vector<Object> out(f.begin(), f.end());
                return Value(std::move(out));
            }
        };
        m.set = [ptr](Reflectable& r, const Value& v) -> bool {
            F& f = static_cast<T&>(r).*ptr;
            if constexpr (std::is_void_v<U>) {
                if (const F* p = std::get_if<F>(&v)) {
                    f = *p;
                    return true;
                }
                return false;
            } else if constexpr (detail::FieldTraits<F>::type == ValueType::Object) {
                if (std::holds_alternative<std::monostate>(v)) {
                    f = nullptr;
                    return true;
                }
                const Object* o = std::get_if<Object>(&v);
                if (!o) return false;
                auto typed = std::dynamic_pointer_cast<U>(*o);
                if (*o && !typed) return false;
                f = typed;
                return true;
            } else {
                if (std::holds_alternative<std::monostate>(v)) {
                    f.clear();
                    return true;
                }
                const auto* list = std::get_if<std::vector<Object>>(&v);
                if (!list) return false;
                F out;
                for (const Object& o : *list) {
                    auto typed = std::dynamic_pointer_cast<U>(o);
                    if (o && !typed) return false;
                    out.push_back(typed);
                }
                f = std::move(out);
                return true;
            }
        };
        _type.members.push_back(std::move(m));
        return *this;
    }

    TypeBuilder& Method(const char* name, ValueType result, std::vector<ParameterInfo> parameters,
                        std::function<Value(T&, const std::vector<Value>&)> fn) {
        MemberInfo m;
        m.name = name;
        m.kind = MemberKind::Method;
        m.type = result;
        m.column = name;
        m.parameters = std::move(parameters);
        m.invoke = [fn = std::move(fn)](Reflectable& r, const std::vector<Value>& args) {
            return fn(static_cast<T&>(r), args);
        };
        _type.members.push_back(std::move(m));
        return *this;
    }

    TypeInfo Build() { return std::move(_type); }

private:
    TypeInfo _type;
};

}  // namespace Quobix::Reflection
