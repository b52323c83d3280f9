/*
 * Hands each live Object a registry slot and a generation, so a stored id can be checked without
 * touching the object. Freed slots are reused, last freed first.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
struct Registry {
    std::vector<Slot> slots{1};  // slot 0 is the null id
    std::vector<uint32_t> free;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

Object::Object() {
    Registry& r = registry();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    Slot& s = r.slots[index];
    s.object = this;
    // Live generations are odd and freed ones even: a slot's first object gets 1, its destruction
    // makes 2, and the next object gets 3, so an old id holding 1 no longer matches.
    ++s.generation;
    _id = {index, s.generation};
}

Object::~Object() {
    Registry& r = registry();
    Slot& s = r.slots[_id.index];
    s.object = nullptr;
    ++s.generation;  // every Ref to this object now misses
    r.free.push_back(_id.index);
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    Registry& r = registry();
    if (id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
