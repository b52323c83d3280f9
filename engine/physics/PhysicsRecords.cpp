// The records behind colliders and bodies, the transforms they watch, and the component events that keep them.
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsHelpers.h"

namespace engine::physics_detail {

// ---------------------------------------------------------------------------------------
// Records and transform watches.

TransformWatch* PhysicsWorld::EnsureWatch(Transform* t) {
    // The transform's listener slot doubles as the lookup, so the colliders and the body on one
    // object share a single watch, and a move of that object queues one sync for all of them.
    if (auto* w = static_cast<TransformWatch*>(t->poseListenerData())) return w;
    auto* w = new TransformWatch();
    w->transform = t;
    t->set_poseListenerData(w);
    return w;
}

void PhysicsWorld::ReleaseWatch(TransformWatch* w) {
    // A watch goes only once its last collider and its body have left it, so callers take
    // themselves out before calling. The slot is emptied before the delete, or the next
    // EnsureWatch would return freed memory.
    if (!w || !w->colliders.empty() || w->body) return;
    if (w->transform) w->transform->set_poseListenerData(nullptr);
    delete w;
}

ColliderRec* PhysicsWorld::EnsureRec(Collider* c) {
    if (c->_rec) return c->_rec;
    auto* r = new ColliderRec();
    r->id = _nextId++;
    r->col = c;
    r->watch = EnsureWatch(c->transform());
    r->watch->colliders.push_back(r);
    c->_rec = r;
    _allColliders.push_back(r);
    return r;
}

void PhysicsWorld::PoseChanged(Transform* t, void* data) {
    PhysicsWorld& w = Get();
    auto* watch = static_cast<TransformWatch*>(data);
    // SyncWatch lowers the flag again, so ten moves between two syncs cost one entry in _dirty,
    // and the sync reads only the last pose.
    if (watch->dirty) return;
    if (BodyRec* wb = w._writingBack) {
        // The body being written back drags its own compound along; only what follows it
        // as a separate object needs a sync.
        bool needed = watch->body && watch->body != wb;
        // While a body is written back, its own compound parts are skipped because they move with
        // it. A standalone trigger on the same object, or a part of another body, still has to
        // follow.
        for (ColliderRec* r : watch->colliders)
            if (!(r->inCompound && r->owner == wb)) needed = true;
        if (!needed) return;
    }
    watch->dirty = true;
    w._dirty.emplace_back(t);
}

void PhysicsWorld::MarkColliderPending(ColliderRec* r) {
    // The flag keeps a record from being queued twice, and Sync passes over a queued component
    // whose record is no longer pending.
    if (!r || !r->col || r->pending) return;
    r->pending = true;
    _pendingColliders.emplace_back(r->col);
}

void PhysicsWorld::MarkBodyPending(BodyRec* b) {
    if (!b || !b->rb || b->pending) return;
    b->pending = true;
    _pendingBodies.emplace_back(b->rb);
}

Rigidbody* PhysicsWorld::FindBody(Collider* c) const {
    // The nearest body wins, starting at the collider's own object. An inactive object on the way
    // up ends the search with null, even if a body sits above it, while a body about to be
    // destroyed is passed over in favour of an outer one.
    for (Transform* t = c->transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        if (!g->activeInHierarchy()) return nullptr;
        if (auto* rb = g->GetComponent<Rigidbody>(); rb && !rb->destroyPending()) return rb;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Component events.

void PhysicsWorld::OnColliderEnabled(Collider* c) {
    ColliderRec* r = EnsureRec(c);
    MarkColliderPending(r);
}

void PhysicsWorld::OnColliderChanged(Collider* c) {
    if (c->_rec && c->isActiveAndEnabled()) MarkColliderPending(c->_rec);
}

void PhysicsWorld::OnColliderDisabled(Collider* c) {
    ColliderRec* r = c->_rec;
    if (!r) return;
    // Its pairs end now, while both sides still exist.
    auto keys = r->contacts;
    // The loop runs over a copy, so EndContact is free to change the record's own list.
    for (uint64_t k : keys) EndContact(k, true);
    if (r->obj) RemoveStandalone(r, !r->trigger);
    if (r->inCompound && r->owner) {
        if (!r->trigger) WakeAroundBody(r->owner);
        r->live = false;
        // A resting body is out of the Bullet world, so it has to come back before activate can
        // have any effect on the simulation.
        Unpark(r->owner);
        if (r->owner->body) r->owner->body->activate(true);
        MarkBodyPending(r->owner);
    }
    r->live = false;
    FlushIfIdle();
}

void PhysicsWorld::OnColliderDestroyed(Collider* c) {
    ColliderRec* r = c->_rec;
    if (!r) return;
    c->_rec = nullptr;
    auto keys = r->contacts;
    for (uint64_t k : keys) EndContact(k, false);
    if (r->obj) RemoveStandalone(r, !r->trigger);
    if (r->watch) {
        auto& v = r->watch->colliders;
        v.erase(std::remove(v.begin(), v.end(), r), v.end());
        ReleaseWatch(r->watch);
        r->watch = nullptr;
    }
    // A null col marks a record whose component is gone. Such a record can stay in solids and
    // _allColliders until its body is rebuilt, so code that walks those lists tests col first.
    r->col = nullptr;
    r->live = false;
    if (BodyRec* b = r->owner) {
        auto& t = b->triggers;
        t.erase(std::remove(t.begin(), t.end(), r), t.end());
        auto& s = b->solids;
        if (std::find(s.begin(), s.end(), r) != s.end()) {
            if (b->body) {
                WakeAroundBody(b);
                // The body's shape still holds its shape and names it by index: the
                // body's rebuild frees it.
                MarkBodyPending(b);
                return;
            }
            // With no Bullet body there is no rebuild to wait for, so the record leaves the list
            // and is freed below.
            s.erase(std::remove(s.begin(), s.end(), r), s.end());
        }
        r->owner = nullptr;
    }
    // The shape goes after RemoveStandalone has dealt with the collision object that used it.
    FreeShape(r);
    _allColliders.erase(std::remove(_allColliders.begin(), _allColliders.end(), r), _allColliders.end());
    delete r;
}

void PhysicsWorld::OnColliderLayerChanged(Collider* c) {
    ColliderRec* r = c->_rec;
    if (!r || !r->live) return;
    if (r->obj) {
        if (r->layer == c->gameObject()->layer()) return;
        r->layer = c->gameObject()->layer();
        ApplyFilter(r->obj, r);
        Refilter(r->obj);
    } else if (r->inCompound && r->owner && r->owner->body) {
        BodyRec* b = r->owner;
        // The first solid that still has a component decides the layer of the whole body. With
        // solids on layers 8 and 3, moving the second to 5 leaves the body on 8 and nothing is
        // filtered again.
        int layer = BodyLayer(b);
        if (layer == b->layer) return;
        // This is set before Unpark, which adds a resting body back under b->layer. ApplyFilter
        // and Refilter come after it because they return early for an object without a broadphase
        // proxy.
        b->layer = layer;
        Unpark(b);  // it may now fall or meet something new
        ApplyFilter(b->body, b);
        Refilter(b->body);
    }
    FlushIfIdle();
}

void PhysicsWorld::OnBodyEnabled(Rigidbody* rb) {
    // The record is made at the first enable and survives disabling, so enabling again only queues
    // a rebuild; OnBodyDestroyed frees it.
    if (!rb->_rec) {
        auto* b = new BodyRec();
        b->id = _nextId++;
        b->rb = rb;
        b->isBody = true;
        b->bodyId = b->id;
        b->motion.rec = b;
        b->watch = EnsureWatch(rb->transform());
        b->watch->body = b;
        rb->_rec = b;
        _allBodies.push_back(b);
    }
    MarkBodyPending(rb->_rec);
}

void PhysicsWorld::OnBodyChanged(Rigidbody* rb) {
    if (rb->_rec && rb->isActiveAndEnabled()) MarkBodyPending(rb->_rec);
}

void PhysicsWorld::OnBodyDisabled(Rigidbody* rb) {
    BodyRec* b = rb->_rec;
    if (!b) return;
    // Its colliders become static or join an outer body at the next sync; contacts wait for it.
    WakeAroundBody(b);
    TearDownBody(b, true);
    MarkBodyPending(b);
    FlushIfIdle();
}

void PhysicsWorld::OnBodyDestroyed(Rigidbody* rb) {
    BodyRec* b = rb->_rec;
    if (!b) return;
    rb->_rec = nullptr;
    WakeAroundBody(b);
    TearDownBody(b, false);
    for (ColliderRec* r : b->solids) {
        r->owner = nullptr;
        r->inCompound = false;
        if (r->col) MarkColliderPending(r);
        else {
            // OnColliderDestroyed left this record to the body's rebuild, which can no longer
            // come, so it is freed here.
            FreeShape(r);
            _allColliders.erase(std::remove(_allColliders.begin(), _allColliders.end(), r), _allColliders.end());
            delete r;
        }
    }
    // OnColliderDestroyed takes a trigger out of this list at once, so no orphaned record has to
    // be freed here.
    for (ColliderRec* r : b->triggers) {
        r->owner = nullptr;
        if (r->col) MarkColliderPending(r);
    }
    if (b->watch) {
        b->watch->body = nullptr;
        ReleaseWatch(b->watch);
    }
    _allBodies.erase(std::remove(_allBodies.begin(), _allBodies.end(), b), _allBodies.end());
    delete b;
}

btRigidBody* PhysicsWorld::BuiltBody(Rigidbody* rb) {
    if (!rb->_rec) return nullptr;
    // Pending changes are built first so that the caller gets the current body. During a running
    // sync this call returns at once, and the result may be the previous body or null.
    if (rb->_rec->pending) Sync();
    if (!rb->_rec) return nullptr;
    Unpark(rb->_rec);  // whoever asks for the body may move it
    return rb->_rec->body;
}

}  // namespace engine::physics_detail
