#include <gtest/gtest.h>

#include "engine/core/Event.h"

using engine::Event;

namespace {
struct Listener {
    Event<int>* ev = nullptr;
    int calls = 0;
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
    engine::EventToken later = 0;
    ev.Subscribe([&](int) { ev.Unsubscribe(later); });
    later = ev.Subscribe([&](int) { ++laterCalls; });
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(laterCalls, 0) << "removed during the raise, before its turn";
    EXPECT_EQ(ev.size(), 1u);
}

TEST(Events, MemberUnsubscribeRemovesOnlyThatPairAndSubscribersAddedDuringARaiseWaitForTheNext) {
    Event<int> ev;
    Listener a, b;
    ev.Subscribe(&a, &Listener::Count);
    ev.Subscribe(&b, &Listener::Count);
    int added = 0;
    ev.Subscribe([&](int) { ev.Subscribe([&](int) { ++added; }); });
    ev.Invoke(0);
    EXPECT_EQ(added, 0);
    ev.Unsubscribe(&a, &Listener::Count);
    ev.Invoke(0);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 2);
    EXPECT_EQ(added, 1);
}
