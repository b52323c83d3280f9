// Building records into the world: standalone objects, bodies and their compounds, and waking neighbours.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsHelpers.h"

namespace engine::physics_detail {

// Turns colliders and rigidbodies into Bullet objects and takes them out again. ResolveCollider
// decides where a changed collider belongs: it hands it to a body by marking that body pending, or
// builds it as an object of its own. RebuildBody tears the old Bullet body down, gathers its
// member colliders afresh, joins the solid ones into one shape and gives each trigger a separate
// object. Contacts are suspended before an object goes, so that ProcessContacts can carry on the
// pairs the next step confirms. Solids that appear or go can wake their neighbours through
// WakeAround.
void MotionState::setWorldTransform(const btTransform& t) { PhysicsWorld::Get().WriteBack(rec, t); }

// Works in two passes, because a parked body is not in Bullet's broadphase: the box test finds
// objects in the world, then UnparkIn handles the resting bodies kept apart.
void PhysicsWorld::WakeAround(const btVector3& mn, const btVector3& mx, const btCollisionObject* except) {
    NeighbourCollector found;
    _broadphase->aabbTest(mn, mx, found);
    for (btBroadphaseProxy* p : found.found) {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        if (o == except) continue;
        Owner* ow = OwnerOf(o);
        // Static and kinematic owners are passed over, and so are standalone colliders and bodies
        // that KeepsRest holds back; the rest are activated even if they were asleep.
        if (ow && ow->isBody && ow->kind == Kind::Dynamic && !KeepsRest(static_cast<BodyRec*>(ow))) o->activate(true);
    }
    UnparkIn(mn, mx, -1, true);
}

// A parked body has no broadphase proxy, so its box comes from its node in the parked tree
// instead. A body without solids supports nothing and wakes nobody.
void PhysicsWorld::WakeAroundBody(BodyRec* b) {
    if (!_world || !b || b->solids.empty()) return;
    if (b->parked) {
        WakeAround(b->parked->volume.Mins(), b->parked->volume.Maxs(), b->body);
    } else if (b->body && b->body->getBroadphaseHandle()) {
        const btBroadphaseProxy* p = b->body->getBroadphaseHandle();
        WakeAround(p->m_aabbMin, p->m_aabbMax, b->body);
    }
}

// The bounds must be read before the object leaves the world, since its broadphase proxy goes with
// it. Does nothing when there is no object. Rebuilds pass false, which leaves the neighbours
// asleep.
void PhysicsWorld::RemoveStandalone(ColliderRec* r, bool wakeNeighbours) {
    if (!r->obj) return;
    if (wakeNeighbours && _world && r->obj->getBroadphaseHandle()) {
        btBroadphaseProxy* p = r->obj->getBroadphaseHandle();
        WakeAround(p->m_aabbMin, p->m_aabbMax, r->obj);
    }
    if (_world) _world->removeCollisionObject(r->obj);
    // Constant-time removal: the last entry takes the freed slot. With four entries and slot 1
    // leaving, the entry from slot 3 moves to 1 and is told so. If r is itself the last, it
    // briefly gets its own slot back before it is set to -1.
    if (r->moverSlot >= 0) {
        const size_t i = static_cast<size_t>(r->moverSlot);
        _movingStandalones[i] = _movingStandalones.back();
        _movingStandalones[i]->moverSlot = static_cast<int>(i);
        _movingStandalones.pop_back();
        r->moverSlot = -1;
    }
    delete r->obj;
    r->obj = nullptr;
}

// Used for colliders without a body and for a body's triggers. Leaves the record not live, with no
// object, when no shape can be made.
void PhysicsWorld::BuildStandalone(ColliderRec* r) {
    Collider* c = r->col;
    // Must precede the removal: taking an object out of the world drops its pairs, and
    // OnPairRemoved would end every contact still listed under them, sending an exit and later a
    // second enter.
    Suspend(r);
    if (r->obj) RemoveStandalone(r, false);
    FreeShape(r);
    r->live = false;
    r->inCompound = false;
    r->nearKnown = false;
    Transform* t = c->transform();
    r->scale = t->lossyScale();
    r->trigger = c->isTrigger();
    BodyRec* b = r->owner;
    // The owner decides the kind, so it must be set before this call; no owner means static.
    r->kind = b ? (b->rb && b->rb->isKinematic() ? Kind::Kinematic : Kind::Dynamic) : Kind::Static;
    r->bodyId = b ? b->id : 0;
    r->isBody = false;
    r->layer = c->gameObject()->layer();
    r->shape = CreateShape(r, r->scale, r->trigger);
    if (!r->shape) return;  // a mesh collider with no mesh yet
    auto* obj = new btCollisionObject();
    obj->setCollisionShape(r->shape);
    obj->setUserPointer(static_cast<Owner*>(r));
    int flags = r->kind == Kind::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setFriction(0.6f);
    btQuaternion q = ToBt(t->rotation());
    // The centre is scaled first, then turned with the object: centre (0, 1, 0) at scale 2 puts
    // the shape 2 units along the object's own up axis.
    btVector3 p = ToBt(t->position()) + quatRotate(q, ToBt(c->center() * r->scale));
    obj->setWorldTransform(btTransform(q, p));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    // Triggers stay awake so that they see sleeping bodies; static solids sleep so that
    // sleeping bodies resting on them cost nothing.
    if (r->trigger) obj->setActivationState(DISABLE_DEACTIVATION);
    else if (r->kind == Kind::Static) obj->setActivationState(ISLAND_SLEEPING);
    else obj->setActivationState(DISABLE_DEACTIVATION);
    r->obj = obj;
    ++r->generation;
    _world->addCollisionObject(obj, Group(r->layer), static_cast<int>(ProjectSettings::CollisionMask(r->layer)));
    // Static triggers are listed too; a static solid is the one case left out, and its moverSlot
    // stays -1.
    if (r->trigger || r->kind != Kind::Static) {
        r->moverSlot = static_cast<int>(_movingStandalones.size());
        _movingStandalones.push_back(r);
    }
    r->live = true;
    if (!r->trigger) WakeAround(obj->getBroadphaseHandle()->m_aabbMin, obj->getBroadphaseHandle()->m_aabbMax, obj);
}

// Pose of a collider's centre in the body's frame. Scale is already in the shape, so the body's
// scale is not divided out. With the body at (10, 0, 0) turned 90 degrees about Y and the centre
// at (10, 0, -2), the local origin is (2, 0, 0).
btTransform PhysicsWorld::ChildLocal(ColliderRec* r, BodyRec* b) const {
    Transform* bt = b->rb->transform();
    Transform* ct = r->col ? r->col->transform() : bt;
    Quaternion inv = glm::inverse(bt->rotation());
    Quaternion rot = ct->rotation();
    Vector3 centre = r->col ? r->col->center() * r->scale : Vector3(0);
    Vector3 world = ct->position() + rot * centre;
    return btTransform(ToBt(glm::normalize(inv * rot)), ToBt(inv * (world - bt->position())));
}

// Leaves the solids and triggers lists filled, because RebuildBody still needs the old members to
// compare with the new ones.
void PhysicsWorld::TearDownBody(BodyRec* b, bool keepVelocity) {
    for (ColliderRec* r : b->solids) Suspend(r);
    for (ColliderRec* r : b->triggers) Suspend(r);
    if (b->body) {
        // Bullet holds the current velocity; it is saved on the component so that the rebuilt body
        // can start with it.
        if (keepVelocity && b->rb && b->kind == Kind::Dynamic) {
            b->rb->_velocity = FromBt(b->body->getLinearVelocity());
            b->rb->_angularVelocity = FromBt(b->body->getAngularVelocity());
        }
        ForgetNear(b);
        // A parked body lives in the parked tree and not in the world, so it leaves by one way or
        // the other, and the count follows.
        if (b->parked) {
            _parkedTree.remove(b->parked);
            b->parked = nullptr;
            --_parkedCount;
        } else if (_world) {
            _world->removeRigidBody(b->body);
        }
        delete b->body;
        b->body = nullptr;
    }
    // The body owns its shape when it is a compound. Otherwise the pointer is a collider's own
    // shape or the shared empty one, neither of which may be deleted here.
    if (b->compound) delete b->shape;
    b->shape = nullptr;
    b->compound = false;
    for (ColliderRec* r : b->solids) {
        r->live = false;
        r->inCompound = false;
    }
    for (ColliderRec* r : b->triggers) {
        if (r->obj) RemoveStandalone(r, false);
        r->live = false;
    }
}

void PhysicsWorld::RebuildBody(BodyRec* b) {
    b->pending = false;
    b->nearKnown = false;
    Rigidbody* rb = b->rb;
    TearDownBody(b, true);
    std::vector<ColliderRec*> old = b->solids;
    old.insert(old.end(), b->triggers.begin(), b->triggers.end());
    b->solids.clear();
    b->triggers.clear();
    // Lets go of a former member. With its collider alive it goes back to ResolveCollider for a
    // new place; without one the record is freed, so nothing may use the pointer afterwards.
    auto release = [&](ColliderRec* r) {
        r->owner = nullptr;
        r->inCompound = false;
        if (r->col) {
            MarkColliderPending(r);
        } else {
            FreeShape(r);
            _allColliders.erase(std::remove(_allColliders.begin(), _allColliders.end(), r), _allColliders.end());
            delete r;
        }
    };
    if (!rb || !rb->isActiveAndEnabled()) {
        for (ColliderRec* r : old) release(r);
        return;
    }

    // Colliders of the body: its object and children, down to children with a body of their own.
    std::vector<ColliderRec*> members;
    // A child with its own Rigidbody ends the descent along that branch, even if that body is
    // disabled. One being destroyed does not count, so its colliders join this body.
    std::function<void(GameObject*, bool)> walk = [&](GameObject* g, bool self) {
        if (!g->activeInHierarchy()) return;
        if (!self)
            if (auto* other = g->GetComponent<Rigidbody>(); other && !other->destroyPending()) return;
        for (Collider* c : g->GetComponents<Collider>())
            if (c->isActiveAndEnabled()) members.push_back(EnsureRec(c));
        for (Transform* t : g->transform()->children()) walk(t->gameObject(), false);
    };
    walk(rb->gameObject(), true);

    for (ColliderRec* r : old)
        if (std::find(members.begin(), members.end(), r) == members.end()) release(r);
    for (ColliderRec* r : members) {
        if (r->owner && r->owner != b) {
            BodyRec* prev = r->owner;
            Suspend(r);
            auto& s = prev->solids;
            auto& t = prev->triggers;
            if (r->obj) RemoveStandalone(r, false);
            t.erase(std::remove(t.begin(), t.end(), r), t.end());
            // A trigger has its own object and can leave its former body without more work; a
            // solid is part of that body's shape, which must be built again.
            if (std::find(s.begin(), s.end(), r) != s.end()) {
                // The outer body is rebuilt in this same sync, before anything reads its compound.
                s.erase(std::remove(s.begin(), s.end(), r), s.end());
                MarkBodyPending(prev);
            }
        } else if (!r->owner && r->obj) {
            Suspend(r);
            RemoveStandalone(r, false);
        }
        r->owner = b;
        r->pending = false;
        if (r->col->isTrigger()) b->triggers.push_back(r);
        else b->solids.push_back(r);
    }

    b->kind = rb->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
    b->trigger = false;
    Transform* t = rb->transform();
    bool dynamic = b->kind == Kind::Dynamic;

    // Shapes of the solid members.
    std::vector<ColliderRec*> built;
    for (ColliderRec* r : b->solids) {
        FreeShape(r);
        r->scale = r->col->transform()->lossyScale();
        r->shape = CreateShape(r, r->scale, dynamic);
        r->trigger = false;
        r->kind = b->kind;
        r->bodyId = b->id;
        r->layer = r->col->gameObject()->layer();
        if (r->shape) built.push_back(r);
    }
    // Shapeless colliders drop out so that the list index equals the compound's child index, which
    // ColliderOf relies on. If the second of three solids has no mesh, child 1 is the third
    // collider.
    b->solids = built;
    b->layer = BodyLayer(b);
    for (ColliderRec* r : b->solids)
        if (r->layer != b->layer && !b->warnedLayers) {
            Log::Warning("Rigidbody " + rb->gameObject()->name() + ": its colliders are on several layers; the body uses " +
                         ProjectSettings::LayerName(b->layer) + ". Give a collider on another layer its own body.");
            b->warnedLayers = true;
        }

    if (b->solids.empty()) {
        b->shape = &_emptyShape;
    } else if (b->solids.size() == 1 && b->solids[0]->col->gameObject() == rb->gameObject() &&
               b->solids[0]->col->center() == Vector3(0)) {
        b->shape = b->solids[0]->shape;
    } else {
        // From five children on, the compound keeps its own bounding box tree; smaller ones are
        // tested child by child.
        auto* compound = new btCompoundShape(b->solids.size() > 4);
        for (ColliderRec* r : b->solids) compound->addChildShape(ChildLocal(r, b), r->shape);
        b->shape = compound;
        b->compound = true;
    }
    for (ColliderRec* r : b->solids) {
        r->inCompound = true;
        r->live = true;
    }

    for (ColliderRec* r : b->triggers) BuildStandalone(r);
    // A kinematic body with nothing solid has nothing to simulate: its triggers follow
    // their transforms by themselves.
    if (!dynamic && b->solids.empty()) return;

    // Bullet takes mass 0 as immovable, so a dynamic body gets at least a tiny mass.
    float mass = dynamic ? std::max(rb->mass(), 1e-6f) : 0.f;
    btVector3 inertia(0, 0, 0);
    if (dynamic && !b->solids.empty()) b->shape->calculateLocalInertia(mass, inertia);
    // Set before construction, since btRigidBody asks its motion state for the starting pose in
    // its constructor.
    b->motion.pose = btTransform(ToBt(t->rotation()), ToBt(t->position()));
    btRigidBody::btRigidBodyConstructionInfo info(mass, &b->motion, b->shape, inertia);
    info.m_friction = 0.6f;
    info.m_restitution = 0.f;
    auto* body = new btRigidBody(info);
    body->setUserPointer(static_cast<Owner*>(b));
    if (!dynamic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(ACTIVE_TAG);
    }
    b->body = body;
    ++b->generation;
    ApplyBodySettings(b);
    // The request to start asleep counts for one build and is dropped if the body has any
    // velocity.
    const bool asleep = dynamic && rb->_buildAsleep && rb->_velocity == Vector3(0) && rb->_angularVelocity == Vector3(0);
    rb->_buildAsleep = false;
    if (asleep) {
        // Has to follow ApplyBodySettings, which ends by activating the body.
        body->setActivationState(ISLAND_SLEEPING);
        b->builtAsleepInSync = _syncSerial;
        // Built at rest, it goes straight to the resting bodies.
        std::vector<BodyRec*> touching;
        if (CanPark(b, touching) && touching.empty()) {
            Park(b);
            ForgetClearAround({b->parked->volume});
            return;
        }
    }
    // Mask 0 keeps a dynamic body without solids from pairing with anything, while it still moves.
    _world->addRigidBody(body, Group(b->layer),
                         b->solids.empty() ? 0 : static_cast<int>(ProjectSettings::CollisionMask(b->layer)));
    if (dynamic) {
        // The factors hold 0 on frozen axes: with Y frozen, (3, -2, 1) becomes (3, 0, 1).
        body->setLinearVelocity(ToBt(rb->_velocity) * body->getLinearFactor());
        body->setAngularVelocity(ToBt(rb->_angularVelocity) * body->getAngularFactor());
    }
    if (!asleep) body->activate(true);
}

void PhysicsWorld::ApplyBodySettings(BodyRec* b) {
    btRigidBody* body = b->body;
    Rigidbody* rb = b->rb;
    if (!body || !rb) return;
    // A parked body is outside Bullet's step, so it comes back before its settings change.
    Unpark(b);
    body->setDamping(Damping(rb->drag()), Damping(rb->angularDrag()));
    if (rb->useGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(ToBt(gravity));
    } else {
        // Without this flag the world would put its own gravity back on the body when it is added.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    int c = rb->constraints();
    body->setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1, c & FreezePositionZ ? 0 : 1));
    body->setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1, c & FreezeRotationZ ? 0 : 1));
    // A newly frozen axis must also lose the speed it already has, as the factor by itself limits
    // later changes.
    body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    if (b->kind == Kind::Dynamic && !b->solids.empty()) {
        btVector3 inertia(0, 0, 0);
        float mass = std::max(rb->mass(), 1e-6f);
        // Inertia depends on both mass and shape, and the world-space tensor is derived from it,
        // hence the order of these three calls.
        b->shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
    }
    body->activate(true);
}

// Settles one pending collider by the nearest state of the hierarchy. An inactive or destroyed one
// gets nothing built.
void PhysicsWorld::ResolveCollider(ColliderRec* r) {
    r->pending = false;
    Collider* c = r->col;
    if (!c || !c->isActiveAndEnabled()) return;
    Rigidbody* rb = FindBody(c);
    BodyRec* want = rb ? rb->_rec : nullptr;
    if (rb && !want) {  // a body whose OnEnable has not run yet (inside a batch): wait for it
        _retry.emplace_back(c);
        r->pending = true;
        return;
    }
    if (want) {
        MarkBodyPending(want);  // the body's rebuild takes it in (and out of any other body)
        return;
    }
    if (r->owner) {
        BodyRec* prev = r->owner;
        Suspend(r);
        if (r->obj) RemoveStandalone(r, false);
        auto& t = prev->triggers;
        t.erase(std::remove(t.begin(), t.end(), r), t.end());
        auto& s = prev->solids;
        if (std::find(s.begin(), s.end(), r) != s.end()) {
            s.erase(std::remove(s.begin(), s.end(), r), s.end());
            MarkBodyPending(prev);
        }
        // Cleared before BuildStandalone, which would otherwise take the kind and body id from the
        // former owner.
        r->owner = nullptr;
        r->inCompound = false;
    }
    BuildStandalone(r);
}

}  // namespace engine::physics_detail
