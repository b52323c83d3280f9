/*
 * Checks what happens to an event's subscriber list when it changes around a raise. Handlers are
 * free functions or lambdas, member functions of plain objects, or handlers bound to an engine
 * object. The first two tests change the list from inside a handler; the others destroy or
 * unsubscribe an owner and then raise again. Handlers run in the order they subscribed, and
 * several results depend on it.
 */
#include "Fixture.h"
#include "engine/core/Event.h"

using engine::Event;

namespace {
struct Listener {
    Event<int>* ev = nullptr;
    int calls = 0;
    // Unsubscribes from within its own call, so a second raise must not reach it.
    void OnValue(int) {
        ++calls;
        ev->Unsubscribe(this, &Listener::OnValue);
    }
    void Count(int) { ++calls; }
};
}  // namespace

TEST(Events, HandlersMayUnsubscribeThemselvesAndOthersDuringARaise) {
    Event<int> ev;
    Listener self{&ev};
    ev.Subscribe(&self, &Listener::OnValue);
    int laterCalls = 0;
    // Declared before the lambda that captures it by reference; the real token is stored on the
    // line after, before anything is raised.
    engine::EventToken later = 0;
    ev.Subscribe([&](int) { ev.Unsubscribe(later); });
    later = ev.Subscribe([&](int) { ++laterCalls; });
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(laterCalls, 0) << "removed during the raise, before its turn";
    // The remover alone is left. In the second raise it passes a token that is already gone, which
    // must do no harm.
    EXPECT_EQ(ev.size(), 1u);
}

TEST(Events, MemberUnsubscribeRemovesOnlyThatPairAndSubscribersAddedDuringARaiseWaitForTheNext) {
    Event<int> ev;
    Listener a, b;
    ev.Subscribe(&a, &Listener::Count);
    ev.Subscribe(&b, &Listener::Count);
    int added = 0;
    // Every raise adds another subscriber. The first raise adds one without calling it; the second
    // calls that one and adds the next, so added ends at 1 and not 2.
    ev.Subscribe([&](int) { ev.Subscribe([&](int) { ++added; }); });
    ev.Invoke(0);
    EXPECT_EQ(added, 0);
    ev.Unsubscribe(&a, &Listener::Count);
    ev.Invoke(0);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 2);
    EXPECT_EQ(added, 1);
}

namespace {
// A listener that is an engine object: its handlers are bound to it.
class BoundListener : public engine::MonoBehaviour {
public:
    int calls = 0;
    void Count(int) { ++calls; }
};
}  // namespace

class OwnerBoundEvents : public EngineTest {};

// The owner destroyed by an earlier handler of the same raise, before the raise, or at
// the end of the frame: its handlers (member or lambda) are not called again, the
// others are, and the event no longer counts them.
TEST_F(OwnerBoundEvents, HandlersOfADestroyedOwnerAreDropped) {
    enum class When { DuringTheRaise, BeforeTheRaise, EndOfFrame };
    for (When when : {When::DuringTheRaise, When::BeforeTheRaise, When::EndOfFrame}) {
        Event<int> ev;
        auto* doomed = engine::GameObject::Create("Doomed")->AddComponent<BoundListener>();
        auto* kept = engine::GameObject::Create("Kept")->AddComponent<BoundListener>();
        int lambdaCalls = 0, plainCalls = 0;
        if (when == When::DuringTheRaise)
            ev.Subscribe([target = engine::Ref<BoundListener>(doomed)](int) {
                // The reference turns false once the owner is destroyed, so the second raise does
                // not touch it. This handler subscribes first, to strike before the owner's
                // handlers have their turn.
                if (target) engine::GameObject::DestroyImmediate(target->gameObject());
            });
        ev.Subscribe(doomed, &BoundListener::Count);
        ev.Subscribe(doomed, [&lambdaCalls](int) { ++lambdaCalls; });
        ev.Subscribe(kept, &BoundListener::Count);
        ev.Subscribe([&](int) { ++plainCalls; });
        if (when == When::BeforeTheRaise) engine::GameObject::DestroyImmediate(doomed->gameObject());
        if (when == When::EndOfFrame) {
            engine::GameObject::Destroy(doomed->gameObject());
            // Destroy waits for the end of a frame, so one has to pass before the raise.
            Frames(1);
        }
        ev.Invoke(1);
        ev.Invoke(2);
        // The lambda's counter stands for both handlers of the doomed owner, whose own calls field
        // cannot be read after its destruction.
        EXPECT_EQ(lambdaCalls, 0) << static_cast<int>(when);
        EXPECT_EQ(kept->calls, 2) << static_cast<int>(when);
        EXPECT_EQ(plainCalls, 2) << static_cast<int>(when);
        // The kept owner's handler and the plain lambda make 2; in the first case the destroying
        // handler is a third.
        EXPECT_EQ(ev.size(), when == When::DuringTheRaise ? 3u : 2u) << static_cast<int>(when);
        engine::GameObject::DestroyImmediate(kept->gameObject());
        EXPECT_EQ(ev.size(), when == When::DuringTheRaise ? 2u : 1u) << "the kept owner is gone too";
    }
}

TEST_F(OwnerBoundEvents, ALiveOwnerUnsubscribesByThePairAndAnotherObjectInItsPlaceIsNotCalled) {
    Event<int> ev;
    auto* a = engine::GameObject::Create("A")->AddComponent<BoundListener>();
    ev.Subscribe(a, &BoundListener::Count);
    ev.Invoke(0);
    ev.Unsubscribe(a, &BoundListener::Count);
    ev.Invoke(0);
    EXPECT_EQ(a->calls, 1);
    EXPECT_TRUE(ev.empty());

    // A later object may take the freed slot (and even the address); it is not the owner.
    ev.Subscribe(a, &BoundListener::Count);
    // Destroyed without unsubscribing, so the event itself has to notice that the owner is gone.
    engine::GameObject::DestroyImmediate(a->gameObject());
    auto* b = engine::GameObject::Create("B")->AddComponent<BoundListener>();
    ev.Invoke(0);
    EXPECT_EQ(b->calls, 0);
    EXPECT_TRUE(ev.empty());
}
