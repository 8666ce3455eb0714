/*
 * Drives the engine frame by frame and checks when hooks run, in what order, and what stays valid
 * afterwards. Small behaviours append text to one shared list through g_calls; the tests build
 * objects, call Step, and compare that list with the exact sequence expected. A test usually
 * clears the list after its preparation, so that creation and first-frame calls do not mix with
 * the calls under test. Other tests use plain counters, handles or the log to cover destruction,
 * failing callbacks, hierarchy searches and time scale.
 */
#include "support/EngineFixture.h"

namespace {
// Points at the running test's own list. LifecycleTest::SetUp sets it, so a behaviour that writes
// through it belongs only in tests built on that fixture.
std::vector<std::string>* g_calls = nullptr;

// Writes every lifecycle call it receives as "<object>.<hook>".
class Recorder : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Recorder>("Recorder");
        return type;
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The name is read from the object at the moment of the call, so one Recorder class serves
    // every object in a test and the entries differ by object name, as in "A.Awake".
    void Note(const char* hook) { g_calls->push_back(gameObject().name() + "." + hook); }
};

// A recorder whose class asks for its data ahead of its Update.
class Fetcher : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Fetcher>("Fetcher");
        return type;
    }
    void Update() override { g_calls->push_back(gameObject().name() + ".Update"); }
    // The hook is const, so it could not count in an ordinary member; writing to the shared list
    // also shows where the fetch falls between the updates.
    void FetchAhead() const override { g_calls->push_back(gameObject().name() + ".FetchAhead"); }
};

// Fails on purpose: touches a reference that was never set.
class Careless : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Careless>("Careless").Field<&Careless::Target>("Target");
        return type;
    }
    SceneObject Target;
    int updates = 0;
    void Update() override {
        ++updates;
        // Target is unset, so this dereference ends the callback. The counter has gone up once by
        // then, which lets a test tell a cut-off Update (1 per frame) from a completed one (2 per
        // frame).
        Target->SetActive(true);
        ++updates;  // never reached
    }
};
// Updates through a base class; its subclass declares nothing of its own.
class Counter : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Counter>("Counter");
        return type;
    }
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
};
class SubCounter : public Counter {
public:
    // The subclass has a type object of its own, so the engine has to find the inherited Update
    // for this type too, not just for Counter.
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<SubCounter>("SubCounter");
        return type;
    }
};
class LateCounter : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<LateCounter>("LateCounter");
        return type;
    }
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};
// In its Update, switches `target` to `enable` (once), and notes the call.
class Switcher : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Switcher>("Switcher");
        return type;
    }
    Behaviour* target = nullptr;
    bool enable = false;
    void Update() override {
        g_calls->push_back(gameObject().name() + ".Update");
        if (target != nullptr) target->SetEnabled(enable);
        // Cleared after use so that later frames only note the call; a test sets target again for
        // each new switch.
        target = nullptr;
    }
};
}  // namespace

// Runs on the plain fixture, where g_calls is not set, and therefore counts in members. Besides
// the counts, it checks the flags on the types: SubCounter reports updates through its base, and
// neither class reports a phase that it does not override.
TEST_F(EngineFixture, UpdateAndLateUpdateReachEveryClassThatOverridesThemDirectlyOrThroughABase) {
    SubCounter& sub = Add<SubCounter>(Object("S"));
    LateCounter& late = Add<LateCounter>(Object("L"));
    Step(3);
    EXPECT_EQ(sub.updates, 3);
    EXPECT_EQ(late.lateUpdates, 3);
    EXPECT_TRUE(SubCounter::StaticType().updates());
    EXPECT_FALSE(SubCounter::StaticType().lateUpdates());
    EXPECT_FALSE(LateCounter::StaticType().updates());
}

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list is a member of the fixture, so each test starts with an empty one and the
        // pointer has to be set again here.
        g_calls = &calls;
    }
    std::vector<std::string> calls;
};

TEST_F(LifecycleTest, SceneLoadRunsCreationEnableThenStartBeforeFirstUpdate) {
    engine->RegisterScene("Loading", [](Engine& e) {
        e.CreateObject("A").AddComponent<Recorder>();
        GameObject& hidden = e.CreateObject("Hidden");
        // Deactivated before the component is added, so the Recorder joins an object that is
        // already inactive and gets no Awake.
        hidden.SetActive(false);
        hidden.AddComponent<Recorder>();
        // SetEnabled(false) comes after AddComponent has returned, yet no B.OnEnable is expected.
        // The load therefore has to hold the hooks back until this function has finished building
        // the scene.
        e.CreateObject("B").AddComponent<Recorder>().SetEnabled(false);
    });
    ASSERT_TRUE(engine->LoadSceneImmediately("Loading"));
    // B is disabled: it is created but neither enabled nor started. Hidden gets nothing yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake"}));
    calls.clear();
    Step(2);
    // Start belongs to the first frame only: frame one gives A.Start and A.Update, frame two just
    // A.Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Start", "A.Update", "A.Update"}));
}

TEST_F(LifecycleTest, ActivatingAnInactiveObjectCreatesItsComponentsAndActiveChildrenInsideTheCall) {
    GameObject& parent = Object("P", nullptr, false);
    Add<Recorder>(parent);
    // C is active itself but sits under an inactive parent, so adding its Recorder must record
    // nothing yet.
    GameObject& child = Object("C", &parent);
    Add<Recorder>(child);
    GameObject& hiddenChild = Object("H", &parent, false);
    Add<Recorder>(hiddenChild);
    EXPECT_TRUE(calls.empty());
    parent.SetActive(true);
    // Each object gets both its hooks before its child gets any: P.Awake, P.OnEnable, then C. H is
    // inactive in its own right, so activating the parent does not reach it.
    EXPECT_EQ(calls, (std::vector<std::string>{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    EXPECT_FALSE(hiddenChild.activeInHierarchy());
    calls.clear();
    parent.SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"P.OnDisable", "C.OnDisable"}));
    calls.clear();
    parent.SetActive(true);  // creation runs only once
    EXPECT_EQ(calls, (std::vector<std::string>{"P.OnEnable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentsEnabledDuringAFrameStartInTheNextFrame) {
    GameObject& a = Object("A");
    Recorder& recorder = Add<Recorder>(a);
    // Disabled before any frame has run, so the Step below must not use up its Start.
    recorder.SetEnabled(false);
    Step();
    recorder.SetEnabled(true);
    // Drops whatever creation and the switch recorded, leaving only the next frame's calls to
    // compare.
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Start", "A.Update"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndHandlesThenTestFalse) {
    GameObject& parent = Object("P");
    Add<Recorder>(parent);
    GameObject& child = Object("C", &parent);
    Handle<Recorder> childRecorder = Add<Recorder>(child);
    SceneObject parentHandle = parent;
    Step();
    calls.clear();
    // Only requests the destruction: both handles still test true, and both objects get one more
    // Update in the coming frame.
    Behaviour::Destroy(parent);
    EXPECT_TRUE(parentHandle);
    EXPECT_TRUE(childRecorder);
    Step();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childRecorder);
    // The teardown goes over the whole tree twice, parent first each time: OnDisable reaches P and
    // C before either gets OnDestroy.
    EXPECT_EQ(calls, (std::vector<std::string>{"P.Update", "C.Update", "P.OnDisable", "C.OnDisable", "P.OnDestroy",
                                               "C.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    GameObject& a = Object("A");
    Recorder& recorder = Add<Recorder>(a);
    Handle<Recorder> handle = recorder;
    SceneObject object = a;
    Behaviour::Destroy(recorder);
    Step();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(object);
    // The reference `a` may still be used here because only the component was destroyed, not its
    // object.
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, HandlesFromATornDownEngineTestFalse) {
    SceneObject old = Object("Old");
    EXPECT_TRUE(old);
    MakeEngine();
    Object("New");  // likely reuses the same slot index
    // A handle must not be matched by slot index alone, or `old` would now stand for "New".
    EXPECT_FALSE(old);
}

TEST_F(LifecycleTest, MissingReferenceEndsTheCallbackWithAnErrorNamingScriptMethodAndField) {
    Careless& careless = Add<Careless>(Object("A"));
    Step(3);
    EXPECT_EQ(careless.updates, 3);  // the rest of each Update is skipped, the next frame still runs
    EXPECT_TRUE(Logged("Careless.Update", LogLevel::Error));
    EXPECT_TRUE(Logged("'Target'", LogLevel::Error));
}

TEST_F(LifecycleTest, GetComponentsInChildrenWalksActiveDescendantsInHierarchyOrder) {
    GameObject& root = Object("R");
    Recorder& first = Add<Recorder>(root);
    GameObject& a = Object("A", &root);
    Recorder& second = Add<Recorder>(a);
    GameObject& hidden = Object("H", &root, false);
    Add<Recorder>(hidden);
    GameObject& b = Object("B", &a);
    Recorder& third = Add<Recorder>(b);
    std::vector<Recorder*> found;
    root.GetComponentsInChildren(found);
    // The walk goes depth first, so B, a child of A, follows A. H is left out because it is
    // inactive; passing true below brings it in as the fourth.
    EXPECT_EQ(found, (std::vector<Recorder*>{&first, &second, &third}));
    found.clear();
    root.GetComponentsInChildren(found, true);
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(engine->Find("R/A/B"), &b);
    EXPECT_EQ(GameObject::Find("B"), &b);
    EXPECT_EQ(GameObject::Find("H"), nullptr);  // only active objects are found by name
    // A name containing slashes is taken as a path from the root, a bare one is looked up at any
    // depth.
    EXPECT_EQ(GameObject::Find("R/A"), &a);
}

TEST_F(LifecycleTest, TimeScaleChangesTakeEffectNextFrame) {
    Step();
    const double before = engine->gameTime();
    engine->SetTimeScale(0);
    EXPECT_NEAR(engine->scaledStep(), 1.0 / 60, 1e-12);  // this frame's step was fixed at its start
    Step(10);
    // Exact equality is intended: ten frames at scale 0 must add nothing at all. Real time goes
    // on, giving 1 + 10 = 11 frames of 1/60 s.
    EXPECT_EQ(engine->gameTime(), before);
    EXPECT_NEAR(engine->realTime(), 11.0 / 60, 1e-9);
    EXPECT_EQ(engine->physicsSteps(), 0);
}

// Updates follow attachment order whatever was disabled and enabled since, and a switch made by an
// earlier Update applies to a later behaviour in the same frame.
TEST_F(LifecycleTest, UpdatesKeepAttachmentOrderAcrossDisablingAndEnabling) {
    Recorder& a = Add<Recorder>(Object("A"));
    Switcher& s = Add<Switcher>(Object("S"));
    Recorder& b = Add<Recorder>(Object("B"));
    Add<Recorder>(Object("C"));
    Step();
    // Returns the Update entries recorded since the last call and empties the list, so each check
    // covers just the frames stepped since the one before. Start and OnEnable entries are dropped.
    auto updates = [&] {
        std::vector<std::string> only;
        for (const std::string& call : calls)
            if (call.ends_with(".Update")) only.push_back(call);
        calls.clear();
        return only;
    };
    updates();
    a.SetEnabled(false);
    b.SetEnabled(false);
    Step(3);
    EXPECT_EQ(updates(), (std::vector<std::string>{"S.Update", "C.Update", "S.Update", "C.Update", "S.Update", "C.Update"}));
    s.target = &b;
    s.enable = true;  // B, after S, updates in the frame S enables it
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"S.Update", "B.Update", "C.Update"}));
    // A was attached first, so it has to return to the front instead of joining behind C.
    a.SetEnabled(true);
    s.target = &b;
    s.enable = false;  // B is skipped in the frame S disables it
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"A.Update", "S.Update", "C.Update"}));
    b.SetEnabled(true);
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"A.Update", "S.Update", "B.Update", "C.Update"}));
}

// A script of a class that fetches ahead has the next one of its kind fetch while it runs; the flag
// that says so leaves the attachment order alone when scripts are switched off and on again.
TEST_F(LifecycleTest, FetchingScriptsAskTheNextOfTheirKindAndKeepTheirOrder) {
    Fetcher& a = Add<Fetcher>(Object("A"));
    Add<Recorder>(Object("B"));
    Fetcher& c = Add<Fetcher>(Object("C"));
    Add<Fetcher>(Object("D"));
    Step();
    calls.clear();
    Step();
    // Each fetch comes just before the Update of the script ahead of it in its class: C fetches
    // before A updates, passing over B, which is a Recorder. D has no Fetcher after it, so it asks
    // nobody, and nobody asks A.
    const std::vector<std::string> frame{"C.FetchAhead", "A.Update", "B.Update", "D.FetchAhead", "C.Update", "D.Update"};
    EXPECT_EQ(calls, frame);
    c.SetEnabled(false);
    a.SetEnabled(false);
    Step();
    // Switched on in the reverse of the attachment order, so an engine that ordered scripts by
    // when they were enabled would fail the comparison below.
    c.SetEnabled(true);
    a.SetEnabled(true);
    calls.clear();
    Step();
    EXPECT_EQ(calls, frame);
}
