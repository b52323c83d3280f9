#pragma once
// C#-style multicast events. Raising iterates a snapshot, so handlers may subscribe
// or unsubscribe (themselves or others) while it runs; a handler removed during a
// raise is not called afterwards in that raise.
//
// A handler subscribed with an engine object as its owner is bound to it: once the
// owner no longer resolves (destroyed, also by an earlier handler of the same raise)
// the handler is dropped, so listeners need no token and no unsubscribe on destroy.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler h) { return Add(std::move(h), nullptr, nullptr, {}); }
    EventToken operator+=(Handler h) { return Subscribe(std::move(h)); }

    // Member-function subscription that can later be removed with the same pair (C# `-=`).
    // Bound to obj when it is an engine object; a plain object must outlive it.
    template <class C>
    EventToken Subscribe(C* obj, void (C::*fn)(Args...)) {
        return Add([obj, fn](Args... a) { (obj->*fn)(a...); }, obj, MemberKey(fn), OwnerId(obj));
    }
    // A handler bound to an engine object: called only while the owner resolves.
    template <class C>
        requires std::is_base_of_v<Object, C>
    EventToken Subscribe(C* owner, Handler h) {
        return Add(std::move(h), owner, nullptr, OwnerId(owner));
    }
    template <class C>
    void Unsubscribe(C* obj, void (C::*fn)(Args...)) {
        const void* key = MemberKey(fn);
        for (auto& e : _entries)
            if (e->Live() && e->owner == obj && e->memberKey == key) {
                e->alive = false;
                break;
            }
        Compact();
    }
    void Unsubscribe(EventToken t) {
        for (auto& e : _entries)
            if (e->token == t) e->alive = false;
        Compact();
    }
    void operator-=(EventToken t) { Unsubscribe(t); }
    void Clear() {
        for (auto& e : _entries) e->alive = false;
        _entries.clear();
    }
    bool empty() const { return size() == 0; }
    size_t size() const {
        size_t n = 0;
        for (auto& e : _entries) n += e->Live() ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        if (_entries.empty()) return;
        auto snapshot = _entries;
        ++_raising;
        for (auto& e : snapshot)
            if (e->Live()) e->handler(args...);
        --_raising;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        Handler handler;
        const void* owner;
        const void* memberKey;
        EventToken token;
        ObjectId boundTo;  // invalid for unbound handlers
        bool alive = true;
        bool Live() const { return alive && (!boundTo.valid() || Object::Resolve(boundTo)); }
    };
    template <class C>
    static ObjectId OwnerId(const C* obj) {
        if constexpr (std::is_base_of_v<Object, C>) return obj ? static_cast<const Object*>(obj)->id() : ObjectId{};
        else return {};
    }
    template <class F>
    static const void* MemberKey(F fn) {
        // One static per distinct member pointer value gives a comparable key.
        static std::vector<std::pair<F, std::unique_ptr<char>>> keys;
        for (auto& k : keys)
            if (k.first == fn) return k.second.get();
        keys.emplace_back(fn, std::make_unique<char>());
        return keys.back().second.get();
    }
    EventToken Add(Handler h, const void* owner, const void* key, ObjectId boundTo) {
        auto e = std::make_shared<Entry>(Entry{std::move(h), owner, key, ++_next, boundTo});
        _entries.push_back(e);
        return e->token;
    }
    void Compact() {
        if (_raising) return;
        std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return !e->Live(); });
    }
    std::vector<std::shared_ptr<Entry>> _entries;
    EventToken _next = 0;
    int _raising = 0;
};

}  // namespace engine
