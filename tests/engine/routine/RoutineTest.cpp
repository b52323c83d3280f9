/*
 * Checks when coroutines start, in which frame and part of the frame they resume, and what ends
 * them. The routines write into the log of a Host component; a test starts them through
 * StartCoroutine, steps time with Frames and compares the log. Many entries carry the frame
 * number, counted from the start of the test, so a resume that is one frame early or late shows
 * up.
 */
#include "tests/engine/core/Fixture.h"

#include "engine/routine/Routine.h"

using namespace engine;

namespace {
// The routines below hold a plain pointer to their Host, so they must not be resumed once it is
// destroyed.
struct Host : MonoBehaviour {
    std::vector<std::string> log;
    // Frame number from which the WaitUntil and WaitWhile conditions count.
    int frameStarted = 0;
};

Routine Seconds(Host* h, float s) {
    h->log.push_back("begin");
    co_await WaitForSeconds(s);
    h->log.push_back("after " + std::to_string(Time::frameCount()));
}
Routine Realtime(Host* h, float s) {
    co_await WaitForSecondsRealtime(s);
    h->log.push_back("real " + std::to_string(Time::frameCount()));
}
Routine Inner(Host* h) {
    h->log.push_back("inner start");
    co_await NextFrame();
    h->log.push_back("inner end");
}
// Awaiting Inner starts it at once, and Outer goes on in the same frame in which Inner ends.
Routine Outer(Host* h) {
    h->log.push_back("outer start");
    co_await Inner(h);
    h->log.push_back("outer end");
}
// Has no end of its own: it logs one tick when started and one per frame until something stops it.
Routine Forever(Host* h) {
    for (;;) {
        h->log.push_back("tick");
        co_await NextFrame();
    }
}
}  // namespace

class Routines_ : public EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        // The base set-up comes first, so that the host is created in the engine state the test
        // will use.
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(Routines_, StartRunsAtOnceUpToTheFirstWaitAndSecondsAreGameTime) {
    host->StartCoroutine(Seconds(host, 0.1f));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin"}));
    Frames(3);  // 0.1 s at 1/30 s per frame is frame 3
    EXPECT_EQ(host->log.size(), 2u);
    EXPECT_EQ(host->log.back(), "after 3");
}

TEST_F(Routines_, TimeScaleZeroFreezesScaledWaitsButNotRealtimeOnes) {
    // At 1/30 s per frame, 0.05 s is over in the second frame, which is why the realtime wait logs
    // "real 2".
    host->StartCoroutine(Seconds(host, 0.05f));
    host->StartCoroutine(Realtime(host, 0.05f));
    Time::set_timeScale(0.f);
    Frames(10);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "real 2"}));
    Time::set_timeScale(1.f);
    // The scaled wait made no progress during the ten frozen frames, but the frame counter went
    // on. Two moving frames complete it at frame 12.
    Frames(2);
    EXPECT_EQ(host->log.back(), "after 12");
}

TEST_F(Routines_, NestedRoutineRunsToItsEndInsideTheCaller) {
    host->StartCoroutine(Outer(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer start", "inner start"}));
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(Routines_, EachWaitKindResumesInItsSegment) {
    struct Probe : MonoBehaviour {
        std::vector<std::string>* log;
        void Update() override { log->push_back("Update"); }
        void LateUpdate() override { log->push_back("LateUpdate"); }
        void FixedUpdate() override { log->push_back("FixedUpdate"); }
    };
    auto* p = host->gameObject()->AddComponent<Probe>();
    // Must be set before the first frame, because the pointer has no initial value and the
    // callbacks write through it.
    p->log = &host->log;
    // The host is passed as a parameter, which is copied into the coroutine's own state. A capture
    // would live in the lambda object instead and could be gone when the routine resumes.
    auto body = [](Host* h) -> Routine {
        co_await WaitForEndOfFrame();
        h->log.push_back("EndOfFrame");
        co_await WaitForFixedUpdate();
        h->log.push_back("AfterFixed");
        bool flag = false;
        h->frameStarted = Time::frameCount();
        co_await WaitUntil([h] { return Time::frameCount() >= h->frameStarted + 2; });
        h->log.push_back("Until");
        co_await WaitWhile([h] { return Time::frameCount() < h->frameStarted + 3; });
        h->log.push_back("While");
        (void)flag;
    };
    // Runs one frame and drops its entries, so the log compared below begins with the frame after
    // the routine's start.
    Frames(1);
    host->log.clear();
    host->StartCoroutine(body(host));
    Frames(1, 0.02);
    // The end-of-frame wait resumes after LateUpdate of the same frame.
    EXPECT_EQ(host->log, (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate", "EndOfFrame"}));
    Frames(1, 0.02);
    // The fixed-update wait resumes in the next frame, after FixedUpdate and ahead of Update.
    EXPECT_EQ(host->log, (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate", "EndOfFrame", "FixedUpdate",
                                                   "AfterFixed", "Update", "LateUpdate"}));
    // The conditions come true two and three frames after frameStarted, so four frames are enough
    // for both.
    Frames(4, 0.02);
    EXPECT_NE(std::find(host->log.begin(), host->log.end(), "Until"), host->log.end());
    EXPECT_NE(std::find(host->log.begin(), host->log.end(), "While"), host->log.end());
}

TEST_F(Routines_, OwnerDeactivatedOrDestroyedEndsTheRoutineForGood) {
    RoutineHandle h = host->StartCoroutine(Forever(host));
    Frames(2);
    EXPECT_TRUE(h.IsRunning());
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);  // reactivation does not revive it
    // Counted after the object is active again, so one tick from a revived routine would change
    // the size.
    size_t ticks = host->log.size();
    Frames(3);
    EXPECT_EQ(host->log.size(), ticks);
    EXPECT_FALSE(h.IsRunning());

    auto* other = GameObject::Create("other")->AddComponent<Host>();
    std::vector<std::string>* otherLog = &other->log;
    other->StartCoroutine(Forever(other));
    GameObject::Destroy(other->gameObject());
    Frames(3);  // must not touch the freed host
    // Zero covers both routines, the one ended by deactivation and the one whose owner was
    // destroyed.
    EXPECT_EQ(Routines::runningCount(), 0);
    (void)otherLog;
}

TEST_F(Routines_, StopByHandleAndStopAllOfAnOwner) {
    RoutineHandle a = host->StartCoroutine(Forever(host));
    RoutineHandle b = host->StartCoroutine(Forever(host));
    // Both handles come from the same function and owner, yet stopping one leaves the other
    // running.
    host->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    host->StopAllCoroutines();
    EXPECT_FALSE(b.IsRunning());
}

TEST_F(Routines_, AwaitingAHandleWaitsForThatRoutine) {
    auto waiter = [](Host* h, RoutineHandle other) -> Routine {
        co_await other;
        h->log.push_back("other done at " + std::to_string(Time::frameCount()));
    };
    RoutineHandle s = host->StartCoroutine(Seconds(host, 0.1f));
    // Started after Seconds, whose 0.1 s wait ends in frame 3. The last log entry must be the
    // waiter's, behind the "after 3" that Seconds writes.
    host->StartCoroutine(waiter(host, s));
    Frames(5);
    EXPECT_EQ(host->log.back(), "other done at 3") << "resumes in the frame the other one ends";
}

TEST_F(Routines_, RoutineStoppingItselfIsSafe) {
    struct Self : MonoBehaviour {
        RoutineHandle me;
        int steps = 0;
        Routine Run() {
            ++steps;
            co_await NextFrame();
            ++steps;
            // Stops the routine while it is still executing. This has to follow a wait: the first
            // part of Run is carried out inside StartCoroutine, before the handle has been
            // assigned to me.
            StopCoroutine(me);
            co_await NextFrame();
            ++steps;
        }
    };
    auto* s = host->gameObject()->AddComponent<Self>();
    s->me = s->StartCoroutine(s->Run());
    Frames(4);
    // One step at the start and one in the first frame; the routine is not resumed for the third.
    EXPECT_EQ(s->steps, 2);
}

TEST_F(Routines_, StartOnInactiveObjectIsRefused) {
    LogCapture log;
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartCoroutine(Forever(host));
    EXPECT_FALSE(h.IsRunning());
    // The body did not run even to its first wait, or there would be a tick.
    EXPECT_TRUE(host->log.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
