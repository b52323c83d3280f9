#pragma once
// Every engine object (game objects and components) has a generational id in one
// registry, so that a Ref<T> can tell whether its object still exists.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    friend bool operator==(const ObjectId&, const ObjectId&) = default;
    bool valid() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return _id; }
    // Stable per-run number, as the engine's GetInstanceID().
    int GetInstanceID() const { return static_cast<int>(_id.index); }

    // Resolve an id to its live object, or null once freed.
    static Object* Resolve(ObjectId id);

private:
    ObjectId _id;
};

// A handle to an engine object that tests false once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _id(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : _id(o.id()) {}

    T* get() const {
        Object* o = Object::Resolve(_id);
        if constexpr (std::is_same_v<T, Object>) return o;
        else return static_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return Object::Resolve(_id) != nullptr; }
    bool operator==(const Ref& o) const { return _id == o._id; }
    bool operator==(std::nullptr_t) const { return !static_cast<bool>(*this); }
    bool operator==(const T* p) const { return get() == p; }
    ObjectId id() const { return _id; }
    void reset() { _id = {}; }

private:
    ObjectId _id;
};

// Checked down-cast of a Ref (null when the object is not a T).
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace engine
