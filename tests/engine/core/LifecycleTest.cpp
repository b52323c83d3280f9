/*
 * Checks when engine objects receive their callbacks: on creation, scene load, activation,
 * enabling, instantiation and destruction. Probes write their name and the callback into the
 * shared journal, and the tests compare it with the expected order. The fixture empties the
 * journal before each test, and some tests empty it again to drop the start-up entries. Callbacks
 * that are put off run when a batch closes or when Frames steps the engine.
 */
#include "Fixture.h"

using namespace engine;

namespace {

// The name is read at the time of the call, so a probe named after its Awake has "?" in the first
// entries.
class Probe : public MonoBehaviour {
public:
    std::string tagName = "?";
    void Awake() override { Journal().push_back(tagName + ".Awake"); }
    void OnEnable() override { Journal().push_back(tagName + ".OnEnable"); }
    void Start() override { Journal().push_back(tagName + ".Start"); }
    void Update() override { Journal().push_back(tagName + ".Update"); }
    void OnDisable() override { Journal().push_back(tagName + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(tagName + ".OnDestroy"); }
};

// Has no callbacks to run, so it serves for lookups and for showing that such components cost no
// update.
class Passive : public Component {};

// The batch closes on return, so on an active object, and with no outer batch open, Awake and
// OnEnable have run by the time the caller gets the probe.
Probe* AddProbe(GameObject* g, const std::string& name) {
    World::Batch b;  // fields are set before Awake, as a builder does
    auto* p = g->AddComponent<Probe>();
    p->tagName = name;
    return p;
}

// Gives the first match, or -1 when the callback has not been recorded.
int IndexOf(const std::string& s) {
    auto& j = Journal();
    for (size_t i = 0; i < j.size(); ++i)
        if (j[i] == s) return static_cast<int>(i);
    return -1;
}

}  // namespace

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

TEST_F(Lifecycle, AddComponentRunsAwakeAndOnEnableAtOnceAndStartBeforeFirstUpdate) {
    auto* g = GameObject::Create("g");
    // Added without a batch, so Awake runs inside AddComponent, before a name could be set.
    g->AddComponent<Probe>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
    Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"?.Awake", "?.OnEnable", "?.Start", "?.Update", "?.Update"}));
}

TEST_F(Lifecycle, SceneLoadRunsEveryAwakeAndOnEnableBeforeAnyStart) {
    SceneManager::RegisterScene(0, "S", [](Scene&) {
        for (int i = 0; i < 3; ++i) {
            auto* g = GameObject::Create("o" + std::to_string(i));
            AddProbe(g, "p" + std::to_string(i));
            // A child built later than its parent's component is awoken in the same pass.
            AddProbe(GameObject::Create("c", g->transform()), "c" + std::to_string(i));
        }
    });
    SceneManager::LoadScene(0);
    Frames(2);
    // Starting values that any entry replaces. The latest Awake or OnEnable is then compared with
    // the earliest Start, which covers all objects at once.
    int lastEnable = -1, firstStart = 1 << 30;
    for (size_t i = 0; i < Journal().size(); ++i) {
        const std::string& s = Journal()[i];
        if (s.find(".Awake") != std::string::npos || s.find(".OnEnable") != std::string::npos)
            lastEnable = std::max(lastEnable, static_cast<int>(i));
        if (s.find(".Start") != std::string::npos) firstStart = std::min(firstStart, static_cast<int>(i));
    }
    EXPECT_LT(lastEnable, firstStart);
    // Three parents and three children, each started once although two frames have run.
    EXPECT_EQ(std::count_if(Journal().begin(), Journal().end(), [](auto& s) { return s.ends_with(".Start"); }), 6);
}

TEST_F(Lifecycle, BatchDefersAwakeUntilFieldsAreSet) {
    auto* g = GameObject::Create("g");
    {
        // Lives in its own block: its end is what releases the waiting Awake, now with the name
        // set.
        World::Batch b;
        auto* p = g->AddComponent<Probe>();
        EXPECT_TRUE(Journal().empty());
        p->tagName = "late";
    }
    EXPECT_EQ(Journal(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(Lifecycle, DestroyIsDeferredAndRunsOnDisableThenOnDestroyChildrenFirst) {
    auto* parent = GameObject::Create("parent");
    AddProbe(parent, "parent");
    AddProbe(GameObject::Create("child", parent->transform()), "child");
    Frames(1);
    // Drops the start-up entries, so the check after Destroy can show that nothing has been called
    // yet.
    Journal().clear();
    Ref<GameObject> ref(parent);
    GameObject::Destroy(parent);
    EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
    EXPECT_TRUE(Journal().empty());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    // The frame's updates still run; the destroy comes at its end.
    std::vector<std::string> tail(Journal().end() - 4, Journal().end());
    // Only the last four entries are compared, because the updates of the same frame come before
    // them. The child is finished completely before the parent's OnDisable.
    EXPECT_EQ(tail, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy", "parent.OnDisable",
                                              "parent.OnDestroy"}));
}

TEST_F(Lifecycle, RefOfComponentAndObjectDieTogetherAndSlotsAreNotConfused) {
    auto* g = GameObject::Create("g");
    Ref<Passive> c(g->AddComponent<Passive>());
    Ref<GameObject> gr(g);
    // Takes effect at once, so both references are dead without a frame passing.
    GameObject::DestroyImmediate(g);
    EXPECT_FALSE(c);
    EXPECT_FALSE(gr);
    // A new object may reuse the slot; the old refs must still miss.
    auto* g2 = GameObject::Create("g2");
    EXPECT_FALSE(gr);
    // A reference has to tell the new object from the old one even when both used the same slot.
    EXPECT_NE(gr.get(), g2);
}

TEST_F(Lifecycle, SetActiveSendsOnDisableAndOnEnableAndStopsUpdates) {
    auto* g = GameObject::Create("g");
    AddProbe(g, "p");
    Frames(1);
    Journal().clear();
    g->SetActive(false);
    Frames(2);
    g->SetActive(true);
    Frames(1);
    // No second Start after the object is activated again, and no Update for the two frames it was
    // inactive.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.Update"}));
}

TEST_F(Lifecycle, InactiveObjectAwakensOnlyWhenActivated) {
    auto* g = GameObject::Create("g");
    g->SetActive(false);
    // Here the closing batch does not wake the probe, since its object is inactive; Awake waits
    // for the first activation.
    AddProbe(g, "p");
    Frames(1);
    EXPECT_TRUE(Journal().empty());
    g->SetActive(true);
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

// Activating a parent: its OnEnable already finds the active children (a carousel lists
// its cards when its popup opens), children still enable after it, and a child that the
// parent's OnEnable hides never enables.
TEST_F(Lifecycle, ActivatedHierarchyIsActiveBeforeTheFirstOnEnable) {
    // Counts the active probes below it and then hides one, all within its own OnEnable.
    struct Lister : MonoBehaviour {
        size_t found = 0;
        GameObject* hide = nullptr;
        void OnEnable() override {
            Journal().push_back("list.OnEnable");
            found = GetComponentsInChildren<Probe>(false).size();
            if (hide) hide->SetActive(false);
        }
    };
    auto* root = GameObject::Create("root");
    root->SetActive(false);
    // The root is already inactive, so the lister does not enable before the children and the hide
    // field are in place.
    auto* lister = root->AddComponent<Lister>();
    auto* shown = GameObject::Create("a", root->transform());
    auto* hidden = GameObject::Create("b", root->transform());
    AddProbe(shown, "a");
    AddProbe(hidden, "b");
    lister->hide = hidden;
    root->SetActive(true);
    EXPECT_EQ(lister->found, 2u);
    // The hidden child has no entry at all: it was counted as active, yet hidden before its own
    // Awake came.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"list.OnEnable", "a.Awake", "a.OnEnable"}));
    EXPECT_FALSE(hidden->activeInHierarchy());
}

TEST_F(Lifecycle, DisabledBehaviourIsAwakeButNotEnabledNorUpdated) {
    auto* g = GameObject::Create("g");
    Probe* p;
    {
        World::Batch b;
        p = g->AddComponent<Probe>();
        // Disabled while the batch is still open; after it OnEnable would already have run.
        p->set_enabled(false);
    }
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"?.Awake"}));
    p->set_enabled(true);
    Frames(1);
    // Directly after Awake, which is entry 0 and is not repeated on enabling.
    EXPECT_EQ(IndexOf("?.OnEnable"), 1);
    EXPECT_NE(IndexOf("?.Update"), -1);
}

TEST_F(Lifecycle, ComponentDestroyingItsOwnObjectDuringUpdateIsSafe) {
    struct Suicide : MonoBehaviour {
        void Update() override { GameObject::Destroy(gameObject()); }
    };
    // Many objects ask for their own destruction while the update list is being walked; none may
    // be skipped or left alive.
    for (int i = 0; i < 50; ++i) GameObject::Create("s")->AddComponent<Suicide>();
    Frames(2);
    EXPECT_EQ(World::liveObjectCount(), 0);
}

TEST_F(Lifecycle, PassiveObjectsDoNotJoinTheUpdateList) {
    for (int i = 0; i < 100; ++i) GameObject::Create("p")->AddComponent<Passive>();
    // Components without an Update stay off the list, so a large number of them adds nothing to a
    // frame.
    EXPECT_EQ(World::updateListSize(), 0);
}

TEST_F(Lifecycle, LookupsFindActiveObjectsByNameTagAndType) {
    auto* a = GameObject::Create("alpha");
    a->set_tag("FallingObject");
    auto* b = GameObject::Create("beta", a->transform());
    b->AddComponent<Passive>();
    auto* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Passive>();
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("beta"), b);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("FallingObject"), a);
    // Inactive objects are left out unless true is passed, as in the next check.
    EXPECT_EQ(GameObject::FindObjectsOfType<Passive>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Passive>(true).size(), 2u);
    EXPECT_EQ(a->GetComponentInChildren<Passive>(), b->GetComponent<Passive>());
    // The search upwards begins at the object itself, so beta finds its own transform and not
    // alpha's.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), b->transform());
    EXPECT_EQ(a->transform()->Find("beta"), b->transform());
}

TEST_F(Lifecycle, InstantiateAwakensAfterTheBuilderAndThePoseAreSet) {
    // Starts at a value that differs from the requested pose, so an Awake that never ran would
    // show.
    Vector3 seenAt{-1};
    struct Where : MonoBehaviour {
        Vector3* out = nullptr;
        void Awake() override { *out = transform()->position(); }
    };
    Prefab p{"thing", [&](Transform* parent) {
                 auto* g = GameObject::Create("thing", parent);
                 // The pointer is set after AddComponent returns. That works because Instantiate
                 // holds Awake back until the builder is done; otherwise Awake would write through
                 // null.
                 g->AddComponent<Where>()->out = &seenAt;
                 AddProbe(GameObject::Create("child", g->transform()), "child");
                 // The batch inside AddProbe has closed by now, yet nothing has woken: an inner
                 // batch does not release what an outer one holds.
                 EXPECT_TRUE(Journal().empty());
                 return g;
             }};
    GameObject* g = Instantiate(p, Vector3(3, 0, 4), Quat::identity);
    ASSERT_NE(g, nullptr);
    // Awake saw the requested position, so the pose is applied between the builder and the first
    // callback.
    EXPECT_EQ(seenAt, Vector3(3, 0, 4));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
}
