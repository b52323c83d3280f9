// Contact events: queued during the step, cancelled when their pair ends early, delivered to the components after it.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsHelpers.h"

namespace engine::physics_detail {

// An exit raised inside a handler goes out at once when either side is being destroyed, ahead of
// the events still waiting. Enters, stays and other exits join the queue.
void PhysicsWorld::Push(PendingEvent e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // A side that is being destroyed right now will not be there later: tell the other now.
    if (_delivering && (e.type == EventType::TriggerExit || e.type == EventType::CollisionExit) &&
        ((a && a->destroyPending()) || (b && b->destroyPending()))) {
        DeliverOne(e);
        return;
    }
    _events.push_back(std::move(e));
}

void PhysicsWorld::EmitEnter(Contact& c, const std::shared_ptr<ContactData>& data) {
    PendingEvent e{c.trigger ? EventType::TriggerEnter : EventType::CollisionEnter};
    e.key = SubKey(c.a, c.b);
    e.serial = c.serial;
    e.a = c.a->col;
    e.b = c.b->col;
    e.bodyA = c.a->owner ? c.a->owner->rb : nullptr;
    e.bodyB = c.b->owner ? c.b->owner->rb : nullptr;
    e.data = data;
    // Read before the push, so it is the slot this event is about to fill: with 3 events queued it
    // stores 3. Push never sends an enter directly, so the slot is always taken.
    c.pendingEnter = static_cast<int>(_events.size());
    Push(std::move(e));
}

// No contact data goes along, so DeliverOne leaves the velocity, impulse and contacts of an exit
// at their defaults.
void PhysicsWorld::EmitExit(Contact& c) {
    PendingEvent e{c.trigger ? EventType::TriggerExit : EventType::CollisionExit};
    e.key = SubKey(c.a, c.b);
    e.serial = c.serial;
    e.a = c.a->col;
    e.b = c.b->col;
    e.bodyA = c.a->owner ? c.a->owner->rb : nullptr;
    e.bodyB = c.b->owner ? c.b->owner->rb : nullptr;
    Push(std::move(e));
}

void PhysicsWorld::EmitStay(uint64_t key, Contact& c) {
    // A stay nobody listens for is not queued: a walker on the ground or a prop beside a
    // trigger would otherwise cost two deliveries every step.
    auto listens = [](const ColliderRec* r) {
        const GameObject* own = r->col ? r->col->gameObject() : nullptr;
        if (own && own->HasCallback(CB_TriggerStay)) return true;
        const GameObject* body = r->owner && r->owner->rb ? r->owner->rb->gameObject() : nullptr;
        return body && body != own && body->HasCallback(CB_TriggerStay);
    };
    // One listener is enough, and the event is then sent to both sides.
    if (!listens(c.a) && !listens(c.b)) return;
    PendingEvent e{EventType::TriggerStay};
    e.key = key;
    e.serial = c.serial;
    e.a = c.a->col;
    e.b = c.b->col;
    e.bodyA = c.a->owner ? c.a->owner->rb : nullptr;
    e.bodyB = c.b->owner ? c.b->owner->rb : nullptr;
    Push(std::move(e));
}

// During a step or a delivery the queue is left alone; a running Deliver reaches new events by
// itself.
void PhysicsWorld::FlushIfIdle() {
    if (!_inSimulate && !_delivering) Deliver();
}

void PhysicsWorld::Deliver() {
    if (_delivering || _events.empty()) return;
    _delivering = true;
    // The size is read again on each pass, so events queued by handlers go out in this same call.
    for (size_t i = 0; i < _events.size(); ++i) {
        // A copy, because a handler that pushes an event can make the vector reallocate under a
        // reference.
        PendingEvent e = _events[i];
        if (e.cancelled) continue;
        DeliverOne(e);
    }
    // Cleared only after the loop, so the slots stored in pendingEnter keep their meaning while
    // handlers run.
    _events.clear();
    _delivering = false;
}

void PhysicsWorld::DeliverOne(PendingEvent& e) {
    bool enter = e.type == EventType::TriggerEnter || e.type == EventType::CollisionEnter;
    auto it = _contacts.find(e.key);
    // The contact now under this key may be a later one than the event's; the serial tells them
    // apart. Enters and exits are sent either way, stays only for the current contact.
    bool current = it != _contacts.end() && it->second.serial == e.serial;
    if (enter && current) it->second.pendingEnter = -1;
    if (e.type == EventType::TriggerStay && !current) return;  // ended by an earlier handler

    auto send = [&](GameObject* to, const Ref<Collider>& other, bool sideA) {
        Collider* o = other.get();
        if (!to || !o) return;
        switch (e.type) {
        case EventType::TriggerEnter: to->SendTriggerEnter(o); break;
        case EventType::TriggerStay: to->SendTriggerStay(o); break;
        case EventType::TriggerExit: to->SendTriggerExit(o); break;
        case EventType::CollisionEnter:
        case EventType::CollisionExit: {
            Collision col;
            col.collider = o;
            col.rigidbody = (sideA ? e.bodyB : e.bodyA).get();
            col.gameObject = o->gameObject();
            col.transform = o->transform();
            if (e.data) {
                // The data is stored as side A sees it: a relative velocity of (0, -5, 0) goes to
                // A unchanged and to B as (0, 5, 0).
                col.relativeVelocity = sideA ? e.data->relativeVelocity : -e.data->relativeVelocity;
                col.impulse = sideA ? e.data->impulse : -e.data->impulse;
                col.contacts = e.data->points;
                if (!sideA)
                    for (ContactPoint& cp : col.contacts) {
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
            }
            if (e.type == EventType::CollisionEnter) to->SendCollisionEnter(col);
            else to->SendCollisionExit(col);
            break;
        }
        }
    };
    // Each side's collider object, then its body's object when that is another object.
    auto deliverSide = [&](const Ref<Collider>& self, const Ref<Rigidbody>& body, const Ref<Collider>& other, bool sideA) {
        Collider* c = self.get();
        if (!c) return;
        Ref<GameObject> own(c->gameObject());
        Ref<GameObject> bodyObject(body ? body->gameObject() : nullptr);
        send(own.get(), other, sideA);
        // A collider on a child of the body's object informs both objects; on the body's own
        // object there is just one call.
        if (bodyObject && bodyObject.get() != own.get()) send(bodyObject.get(), other, sideA);
    };
    deliverSide(e.a, e.bodyA, e.b, true);
    deliverSide(e.b, e.bodyB, e.a, false);
}

}  // namespace engine::physics_detail
