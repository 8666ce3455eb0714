/*
 * Writes scenes and prefabs as JSON, loads them through the engine and checks the objects that
 * come out, the problems named when a load is refused, and whether a later load came from the
 * files, from memory or from a bake. Probe and Target are registered first so that content can
 * name them; Load then puts one scene text in place, loads it and returns the problems. Describe
 * turns the engine's objects into text, so that two builds can be compared without comparing
 * addresses. The bake tests load a scene from its files, keep that text, bake the scene, and then
 * load it with a new loader that holds nothing in memory.
 */
#include <chrono>
#include <functional>
#include <sstream>
#include <filesystem>
#include <fstream>

#include "engine/content/SceneLoader.h"
#include "engine/validate/ContentHash.h"
#include "platform/EditableEvent.h"
#include "support/EngineFixture.h"
#include "support/SceneFiles.h"

namespace {
// The order must match the list in EnumNames, and Describe prints the mood as its number.
enum class Mood { Calm, Alert, Chasing };

// A plain struct that content can hold in a list. The record is built on the first call and shared
// afterwards, and its names are the JSON keys. A key left out keeps the member's default, so
// {"label": "stairs"} has a wait of 0.
struct Stop {
    std::string label;
    float wait = 0;
    static const RecordType& Record() {
        static const RecordType record =
            RecordType::Of<Stop>("Stop").Field<&Stop::label>("label").Field<&Stop::wait>("wait");
        return record;
    }
};

// A receiver for events. Hit records -1 and HitWith its argument, so the one list shows which
// handlers ran, in which order and with what value. Only methods named in StaticType can be
// handlers: 'Miss' is refused as not declared.
class Target : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type =
            ComponentType::Of<Target>("Target").Method<&Target::Hit>("Hit").Method<&Target::HitWith>("HitWith");
        return type;
    }
    std::vector<int> hits;
    void Hit() { hits.push_back(-1); }
    void HitWith(int n) { hits.push_back(n); }
};

// Holds one field of each kind the tests need. Content reaches only the members listed in
// StaticType, under the names given there, and any other key is reported as an unknown field. A
// new member must therefore be listed there, and added to Describe if repeated builds are to be
// compared on it.
class Probe : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Probe>("Probe")
                                              .Field<&Probe::count>("count")
                                              .Field<&Probe::speed>("speed")
                                              .Field<&Probe::armed>("armed")
                                              .Field<&Probe::label>("label")
                                              .Field<&Probe::offset>("offset")
                                              .Field<&Probe::tint>("tint")
                                              .Field<&Probe::mood>("mood")
                                              .Field<&Probe::stops>("stops")
                                              .Field<&Probe::friendObject>("friendObject")
                                              .Field<&Probe::child>("child")
                                              .Field<&Probe::target>("target")
                                              .Field<&Probe::targets>("targets")
                                              .Field<&Probe::onPoke>("onPoke");
        return type;
    }
    int count = 0;
    float speed = 0;
    bool armed = false;
    std::string label;
    Vector3 offset;
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<Stop> stops;
    SceneObject friendObject;
    SceneObject child;
    // Content gives an object's path here and the loader looks for the Target on that object. A
    // path to an object without one is a problem, not an empty handle.
    Handle<Target> target;
    std::vector<SceneObject> targets;
    EditableEvent onPoke;
};
}  // namespace

// Gives the names content may use for Mood, found by position: "Chasing" is entry 2 and so the
// third enumerator. Adding an enumerator means adding its name at the same place.
template <>
struct EnumNames<Mood> {
    static const std::vector<const char*>* Get() {
        static const std::vector<const char*> names{"Calm", "Alert", "Chasing"};
        return &names;
    }
};

class SceneLoaderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        files = std::make_unique<SceneFiles>(*engine);
        // Both types must be registered before a scene uses them, or the load reports them as
        // unknown components.
        files->registry.Add(Probe::StaticType());
        files->registry.Add(Target::StaticType());
    }
    void Write(const std::string& relative, const std::string& text) { files->Write(relative, text); }
    // Builds the scene into the build list's first slot and returns the problems found.
    std::vector<std::string> Load(const std::string& sceneText) {
        // Clears what earlier loads logged, so a later Logged or Messages call sees only this one.
        log.clear();
        return files->Load("Loading", sceneText);
    }

    std::unique_ptr<SceneFiles> files;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesEventsAndPrefabs) {
    // "./Eyes" starts from the object that carries the component. In an instance named Guard2 it
    // must therefore lead to Guard2/Eyes, and not to a path with the prefab's own name.
    Write("prefabs/Guard.json", R"({"name": "Guard", "tag": "Enemy", "children": [{"name": "Eyes"}],
        "components": [{"type": "Probe", "fields": {"count": 1, "label": "guard", "child": "./Eyes"}}]})");
    const auto problems = Load(R"({"objects": [
        {"name": "Level", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
         "components": [{"type": "Probe", "fields": {
            "count": 7, "speed": 2.5, "armed": true, "label": "hall", "offset": [0, 1, 0], "tint": [1, 0, 0, 0.5],
            "mood": "Chasing", "stops": [{"label": "door", "wait": 2}, {"label": "stairs"}],
            "friendObject": "Guard2/Eyes", "target": "Level/Hidden", "targets": ["Guard2", null],
            "onPoke": [{"object": "Level/Hidden", "component": "Target", "method": "Hit"},
                       {"object": "./Hidden", "component": "Target", "method": "HitWith", "argument": 4}]}}],
         "children": [{"name": "Hidden", "active": false, "components": [{"type": "Target"}]}]},
        {"prefab": "Guard", "name": "Guard2", "position": [5, 0, 0],
         "components": [{"type": "Probe", "fields": {"count": 2}}]}
    ]})");
    ASSERT_TRUE(problems.empty()) << problems.front();
    GameObject* level = engine->Find("Level");
    ASSERT_NE(level, nullptr);
    const Probe& probe = *level->GetComponent<Probe>();
    EXPECT_EQ(level->layer(), 3);
    // Compared with a tolerance because the rotation is kept as a quaternion, and the trip from 90
    // degrees and back may not be exact.
    EXPECT_NEAR(level->transform().localEulerAngles().y, 90, 1e-3f);
    // A single number scales all three axes.
    EXPECT_EQ(level->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(probe.count, 7);
    EXPECT_TRUE(probe.armed);
    EXPECT_EQ(probe.tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(probe.mood, Mood::Chasing);
    ASSERT_EQ(probe.stops.size(), 2u);
    EXPECT_EQ(probe.stops[0].label, "door");
    EXPECT_EQ(probe.stops[0].wait, 2);
    EXPECT_TRUE(probe.friendObject == SceneObject(engine->Find("Guard2/Eyes")));
    EXPECT_TRUE(probe.target);
    ASSERT_EQ(probe.targets.size(), 2u);
    EXPECT_TRUE(probe.targets[0]);
    // A null in the list keeps its place as an empty reference, so the list still has two entries.
    EXPECT_FALSE(probe.targets[1]);
    EXPECT_FALSE(engine->Find("Level/Hidden")->activeSelf());

    probe.onPoke.Invoke();
    // The handlers run in the order the scene lists them, Hit and then HitWith with 4. One names
    // its object by full path and the other by a relative one, and both reach the same Target
    // although its object is inactive.
    EXPECT_EQ(probe.target->hits, (std::vector<int>{-1, 4}));

    GameObject* guard = engine->Find("Guard2");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->tag(), "Enemy");
    EXPECT_EQ(guard->transform().localPosition(), Vector3(5, 0, 0));
    const Probe& guardProbe = *guard->GetComponent<Probe>();
    EXPECT_EQ(guardProbe.count, 2);        // overridden by the instance
    EXPECT_EQ(guardProbe.label, "guard");  // kept from the prefab
    EXPECT_TRUE(guardProbe.child == SceneObject(engine->Find("Guard2/Eyes")));
}

TEST_F(SceneLoaderTest, BadContentIsRejectedNamingFileObjectAndField) {
    struct Case { const char* scene; const char* expected; };
    // Each scene has one mistake, and the expected text is the part of the message that names the
    // place and the reason.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Ghost"}]}]})", "A: Ghost: unknown component 'Ghost'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"cuont": 1}}]}]})",
         "A: Probe.cuont: unknown field of Probe"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": "many"}}]}]})",
         "A: Probe.count: expected an integer, got a string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"mood": "Sleepy"}}]}]})",
         "A: Probe.mood: expected one of the enumeration's names"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe",
            "fields": {"friendObject": "A/C"}}]}]}]})",
         "A/B: Probe.friendObject: reference 'A/C' resolves to nothing"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": "A"}}]}]})",
         "A: Probe.target: 'A' has no component of the type this field holds"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Probe",
            "fields": {"onPoke": [{"object": "A", "component": "Target", "method": "Miss"}]}}]}]})",
         "A: Probe.onPoke: handler 'Miss' is not declared by Target"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Probe",
            "fields": {"onPoke": [{"object": "A", "component": "Target", "method": "HitWith", "argument": "x"}]}}]}]})",
         "A: Probe.onPoke: handler 'HitWith' takes a different argument"},
        {R"({"objects": [{"name": "A", "colour": "red"}]})", "A: colour: unknown key"},
        {R"({"objects": [{"prefab": "Nothing"}]})", "prefabs/Nothing.json: cannot be read"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "A: layer: expected a layer number from 0 to 31"},
        {R"({"objects": [ {"name": "A"}, ]})", "scenes/Loading.json: is not valid JSON"},
    };
    for (const Case& c : cases) {
        const auto problems = Load(c.scene);
        ASSERT_FALSE(problems.empty()) << c.expected;
        bool found = false;
        // The text may be found in any of the problems, since one mistake may be reported along
        // with others.
        for (const std::string& problem : problems) found = found || problem.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected '" << c.expected << "', got '" << problems.front() << "'";
        EXPECT_EQ(engine->Find("A"), nullptr) << "a failed load leaves nothing behind: " << c.expected;
        // The message names the file at fault, so a missing prefab is logged under prefabs/ and
        // not under the scene that asked for it.
        EXPECT_TRUE(Logged("Content error: scenes/Loading.json", LogLevel::Error) ||
                    Logged("Content error: prefabs/", LogLevel::Error));
    }
}

TEST_F(SceneLoaderTest, ListsEveryProblemOfAFileNotJustTheFirst) {
    const auto problems = Load(R"({"objects": [{"name": "A", "components": [{"type": "Ghost"},
        {"type": "Probe", "fields": {"count": 1.5, "speed": "fast"}}]}]})");
    // The unknown component, the 1.5 given for an integer and the text given for a number: a
    // problem in one component does not stop the checks of the next.
    EXPECT_EQ(problems.size(), 3u);
}

TEST_F(SceneLoaderTest, NamesCannotReachOutsideTheContentFolder) {
    // Placed directly in the content folder, so "../secret" taken from scenes/ would find a real
    // file. The names are thus refused for what they are, not because nothing is there.
    Write("secret.json", R"({"objects": [{"name": "Leak"}]})");
    for (const char* name : {"../secret", "/etc/passwd", "scenes/../../secret", "a\\b", ""}) {
        EXPECT_FALSE(files->loader().Has(name)) << name;
        EXPECT_FALSE(files->loader().Build(name, *engine)) << name;
    }
    EXPECT_EQ(engine->Find("Leak"), nullptr);
    Write("scenes/Menu.json", R"({"objects": [{"name": "X", "components": [{"type": "Probe",
        "fields": {"stops": [{"label": "a"}]}}], "children": [{"prefab": "../secret"}]}]})");
    // The same rule holds for prefab names inside a scene, here one nested in a child. Check
    // returns the problems directly, so the scene needn't be the one being loaded.
    const auto problems = files->loader().Check("Menu", *engine);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().Text().find("is not a plain prefab name"), std::string::npos);
}

TEST_F(SceneLoaderTest, ComponentsWakeOnlyWhenTheWholeSceneIsBuilt) {
    // A refers to B before B has been read, so references can be bound only after all objects
    // exist.
    const auto problems = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {"friendObject": "B"}}]},
        {"name": "B", "components": [{"type": "Probe", "enabled": false}]}]})");
    ASSERT_TRUE(problems.empty());
    const Probe& a = *engine->Find("A")->GetComponent<Probe>();
    EXPECT_TRUE(a.friendObject);  // a reference to an object later in the file
    EXPECT_FALSE(engine->Find("B")->GetComponent<Probe>()->enabled());
}

// Hostile or damaged content: each load fails with a message naming the place, and never throws,
// overflows the stack, hangs or turns an out-of-range number into a value.
TEST_F(SceneLoaderTest, HostileContentFailsWithAMessageInsteadOfCrashingOrHanging) {
    // Three prefabs make two cycles. Loop holds itself, while Ping and Pong hold each other with a
    // plain object between, so a check of only the direct parent would miss the second.
    Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})");
    Write("prefabs/Ping.json", R"({"name": "Ping", "children": [{"name": "In", "children": [{"prefab": "Pong"}]}]})");
    Write("prefabs/Pong.json", R"({"name": "Pong", "children": [{"prefab": "Ping"}]})");
    // Broken entries inside a prefab. The instance in the case below overrides child B and adds a
    // Probe, so merging has to look past a bare number and a component whose type is a number.
    Write("prefabs/Odd.json", R"({"name": "Odd", "children": [1, {"name": "B"}], "components": [2, {"type": 3}]})");
    // Far beyond the 256 levels allowed. A reader that called itself once per level without a
    // limit could run out of stack here.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The scene is a std::string here because the last case is put together at run time.
    struct Case { std::string scene; const char* expected; };
    // 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, a valid count and even a
    // valid layer, so it must be refused before it is narrowed. 1e300 is an ordinary double but
    // far above the largest float, about 3.4e38, and would become infinite or undefined when
    // converted; -1e39 tests the same on the negative side.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "position": "up"}]})", "A: position: expected [x, y, z]"},
        {R"({"objects": [{"name": "A", "rotation": {"x": 1}}]})", "A: rotation: expected Euler angles"},
        {R"({"objects": [{"name": "A", "children": {"name": "B"}}]})", "A: children: expected a list"},
        {R"({"objects": [{"name": "A", "components": {"type": "Probe"}}]})", "A: components: expected a list"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": []}]}]})",
         "A: Probe.fields: expected an object"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"stops": {"label": "x"}}}]}]})",
         "A: Probe.stops: expected a list, got an object"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"stops": [{"wait": "x"}]}}]}]})",
         "A: Probe.stops[0].wait: expected a number, got a string"},
        {R"({"objects": [{"name": 5}]})", "?: name: every object needs a name"},
        {R"({"objects": [{"prefab": 5, "name": "A"}]})", "A: prefab: expected a prefab name, got an integer"},
        {R"({"objects": [{"prefab": "Odd", "name": "A", "children": [{"name": "B", "tag": 1}],
            "components": [{"type": "Probe"}]}]})", "A: components: every component needs a \"type\""},
        {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})", "A: position: a number is out of range for a float"},
        {R"({"objects": [{"name": "A", "scale": 1e300}]})", "A: scale: a number is out of range for a float"},
        {R"({"objects": [{"name": "A", "scale": [1, -1e39, 1]}]})", "A: scale: a number is out of range for a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1e300}}]}]})",
         "A: Probe.speed: a number is out of range for a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"tint": [1, 1, 1e300]}}]}]})",
         "A: Probe.tint: a number is out of range for a float"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 4294967297}}]}]})",
         "A: Probe.count: integer out of the 32-bit range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": -4294967297}}]}]})",
         "A: Probe.count: integer out of the 32-bit range"},
        {R"({"objects": [{"name": "A", "layer": 4294967297}]})", "A: layer: expected a layer number from 0 to 31"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Target"}, {"type": "Probe", "fields": {"onPoke":
            [{"object": "A", "component": "Target", "method": "HitWith", "argument": 4294967297}]}}]}]})",
         "A: Probe.onPoke: handler 'HitWith' takes a different argument"},
        {R"({"objects": [{"name": "A", "children": [{"prefab": "Loop"}]}]})", "prefabs/Loop.json: A/Loop/Loop: prefab: prefab cycle: Loop -> Loop"},
        {R"({"objects": [{"name": "A", "children": [{"prefab": "Ping"}]}]})",
         "prefabs/Pong.json: A/Ping/In/Pong/Ping: prefab: prefab cycle: Ping -> Pong -> Ping"},
        {R"({"objects": [{"name": "A\u001b[2J\nContent error: forged", "colour": 1}]})",
         "A\\x1b[2J\\nContent error: forged: colour: unknown key"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gh\u0007ost"}]}]})", "A: Gh\\x07ost: unknown component"},
        {R"({"objects": )" + deep + "}", "scenes/Loading.json: nests lists and objects deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        const auto problems = Load(c.scene);
        ASSERT_FALSE(problems.empty()) << c.expected;
        bool found = false;
        for (const std::string& problem : problems) {
            found = found || problem.find(c.expected) != std::string::npos;
            // Names from content reach the log, so control characters must come out as text such
            // as \x1b; a raw line break would let a name start a log line of its own. The cast
            // matters where char is signed: the bytes of é would otherwise be negative and count
            // as below 0x20.
            for (char ch : problem) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << "raw control character: " << problem;
        }
        EXPECT_TRUE(found) << "expected '" << c.expected << "', got '" << problems.front() << "'";
        EXPECT_EQ(engine->Find("A"), nullptr) << c.expected;
    }
}

TEST_F(SceneLoaderTest, AFileLargerThanTheLimitIsRefusedUnread) {
    Write("scenes/Huge.json", "");
    // The limit is 67108864 bytes, and this is one byte more.
    std::filesystem::resize_file(files->root() + "/scenes/Huge.json", (64u << 20) + 1);  // sparse: nothing written
    // Check is used rather than Load, which would write and load a scene of its own.
    const auto problems = files->loader().Check("Huge", *engine);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Text(), "scenes/Huge.json: is larger than 64 MB");
}

// A prefab used twice in every level of a deep chain still builds, and each instance's own children
// stay its own: the expansion neither shares nor multiplies nodes.
TEST_F(SceneLoaderTest, NestedPrefabsExpandOncePerInstance) {
    Write("prefabs/Leaf.json", R"({"name": "Leaf", "components": [{"type": "Probe", "fields": {"count": 1}}]})");
    Write("prefabs/Pair.json", R"({"name": "Pair", "children": [{"prefab": "Leaf", "name": "L"}, {"prefab": "Leaf", "name": "R"}]})");
    // The scene's child "L" matches the one the prefab already has by name, so it overrides that
    // child instead of adding another. R comes from the same Leaf file and must keep its count of
    // 1.
    const auto problems = Load(R"({"objects": [{"prefab": "Pair", "name": "P", "children": [
        {"name": "L", "components": [{"type": "Probe", "fields": {"count": 2}}]}]}]})");
    ASSERT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(engine->Find("P/L")->GetComponent<Probe>()->count, 2);
    EXPECT_EQ(engine->Find("P/R")->GetComponent<Probe>()->count, 1);
}

// Every instance starts from the prefab as its file reads, whatever the instances before it changed:
// the first takes the parsed file, the second parses it again and the rest copy that.
TEST_F(SceneLoaderTest, EveryInstanceOfAPrefabStartsFromThePrefabAsWritten) {
    Write("prefabs/Crate.json", R"({"name": "Crate", "tag": "Box", "children": [{"name": "Lid"}],
        "components": [{"type": "Probe", "fields": {"count": 1, "label": "crate"}}]})");
    const auto problems = Load(R"({"objects": [
        {"prefab": "Crate", "name": "A", "tag": "Changed", "children": [{"name": "Lid", "active": false}],
         "components": [{"type": "Probe", "fields": {"count": 5}}]},
        {"prefab": "Crate", "name": "B"},
        {"prefab": "Crate", "name": "C", "components": [{"type": "Probe", "fields": {"label": "third"}}]},
        {"prefab": "Crate", "name": "D"}]})");
    ASSERT_TRUE(problems.empty()) << problems.front();
    // A changes the tag, the child and the count, and B right after it changes nothing, so
    // anything A left behind would show in B. D follows C in the same way for the label.
    struct Expected {
        const char* name;
        const char* tag;
        bool lidActive;
        int count;
        const char* label;
    };
    for (const Expected& e : {Expected{"A", "Changed", false, 5, "crate"}, Expected{"B", "Box", true, 1, "crate"},
                              Expected{"C", "Box", true, 1, "third"}, Expected{"D", "Box", true, 1, "crate"}}) {
        GameObject* crate = engine->Find(e.name);
        ASSERT_NE(crate, nullptr) << e.name;
        EXPECT_EQ(crate->tag(), e.tag) << e.name;
        EXPECT_EQ(crate->FindChild("Lid")->activeSelf(), e.lidActive) << e.name;
        EXPECT_EQ(crate->GetComponent<Probe>()->count, e.count) << e.name;
        EXPECT_EQ(crate->GetComponent<Probe>()->label, e.label) << e.name;
    }
}

// Each prefab holding two of the next doubles the objects per level: twenty levels would be a million
// objects from a few hundred bytes, so the expansion stops at its limit with one message.
TEST_F(SceneLoaderTest, APrefabThatMultipliesPastTheLimitIsRefusedQuickly) {
    // Fan0 holds two of Fan1, Fan1 two of Fan2, and so on to Fan20, which would give 2^20 =
    // 1048576 leaves. The names L and R keep the two children apart, so they can't be merged into
    // one.
    for (int level = 0; level < 20; ++level)
        Write("prefabs/Fan" + std::to_string(level) + ".json",
              "{\"name\": \"F\", \"children\": [{\"prefab\": \"Fan" + std::to_string(level + 1) + "\", \"name\": \"L\"}, "
              "{\"prefab\": \"Fan" + std::to_string(level + 1) + "\", \"name\": \"R\"}]}");
    Write("prefabs/Fan20.json", R"({"name": "Leaf"})");
    const auto began = std::chrono::steady_clock::now();
    const auto problems = Load(R"({"objects": [{"prefab": "Fan0", "name": "A"}]})");
    // A generous bound, met easily when expansion stops at its limit. The steady clock is used
    // because changes to the system time can't disturb it.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
    // One problem in all, not one for each object past the limit.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("prefab: prefabs expand to more than 200000 objects"), std::string::npos) << problems[0];
    EXPECT_EQ(engine->Find("A"), nullptr);
}

namespace {
const char* const kGuard = R"({"name": "Guard", "tag": "Enemy", "children": [{"name": "Eyes"}],
    "components": [{"type": "Probe", "fields": {"count": 1, "label": "guard", "child": "./Eyes"}}]})";
// Every kind of field, a prefab instance with overrides, and references of every kind.
const char* const kHall = R"({"objects": [
    {"name": "Level", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
     "components": [{"type": "Probe", "enabled": false, "fields": {
        "count": 7, "speed": 2.5, "armed": true, "label": "hall", "offset": [0, 1, 0.25], "tint": [1, 0, 0, 0.5],
        "mood": "Chasing", "stops": [{"label": "door", "wait": 2}, {"label": "stairs"}], "friendObject": "Guard2/Eyes",
        "target": "Level/Hidden", "targets": ["Guard2", null],
        "onPoke": [{"object": "./Hidden", "component": "Target", "method": "HitWith", "argument": 4}]}}],
     "children": [{"name": "Hidden", "active": false, "components": [{"type": "Target"}]}]},
    {"prefab": "Guard", "name": "Guard2", "position": [5, 0, 0], "scale": [1, 2, 3],
     "components": [{"type": "Probe", "fields": {"count": 2}}]}
]})";

// Everything a build sets, object by object in scene order, with references named by their target's
// path and whether it is alive: two builds of one file must read the same.
std::string Describe(const Engine& engine) {
    std::ostringstream out;
    // An empty reference, or one whose object is gone, reads as "none", so a binding that was lost
    // changes the text.
    auto name = [](const SceneObject& object) { return object ? object->Path() : std::string("none"); };
    for (const GameObject* object : engine.objects()) {
        const Transform& t = object->transform();
        out << object->Path() << " tag=" << object->tag() << " layer=" << object->layer() << " active=" << object->activeSelf()
            << " at=" << t.localPosition().x << "," << t.localPosition().y << "," << t.localPosition().z
            << " turn=" << t.localRotation().y << "," << t.localRotation().w << " scale=" << t.localScale().x << ","
            << t.localScale().y << "," << t.localScale().z << "\n";
        for (const auto& component : object->components()) {
            out << "  " << component->Type().name() << " enabled=" << component->enabled();
            // Other components get only their name and enabled flag. The cast goes by C++ class
            // and not by registered name, so a ReworkedProbe would get no field text although it
            // too is called "Probe".
            if (const auto* probe = dynamic_cast<const Probe*>(component.get())) {
                // Offset and tint are represented by one part each, z and alpha. The hall gives
                // these as 0.25 and 0.5, which differ from zero, so a lost value would be seen.
                out << " count=" << probe->count << " speed=" << probe->speed << " armed=" << probe->armed
                    << " offset=" << probe->offset.z << " label=" << probe->label
                    << " mood=" << static_cast<int>(probe->mood) << " tint=" << probe->tint.a
                    << " friend=" << name(probe->friendObject) << " child=" << name(probe->child)
                    << " target=" << (probe->target ? probe->target->gameObject().Path() : "none") << " stops=";
                for (const Stop& stop : probe->stops) out << stop.label << "/" << stop.wait << ";";
                out << " targets=";
                for (const SceneObject& target : probe->targets) out << name(target) << ";";
            }
            out << "\n";
        }
    }
    return out.str();
}
}  // namespace

// A scene loaded again from the same file is built from what the first load kept: it must come out
// the same, its references bound to the new objects, and an edited file must be read anew.
TEST_F(SceneLoaderTest, ASceneLoadedAgainIsBuiltTheSameAndAnEditedFileIsReadAnew) {
    Write("prefabs/Guard.json", kGuard);
    const std::string scene = kHall;
    ASSERT_TRUE(Load(scene).empty());
    const std::string first = Describe(*engine);
    // The second and third loads of an unchanged text, compared with the build from the first.
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(Load(scene).empty());
        EXPECT_EQ(Describe(*engine), first) << "load " << again + 2;
    }
    const Probe& probe = *engine->Find("Level")->GetComponent<Probe>();
    EXPECT_TRUE(probe.friendObject == SceneObject(engine->Find("Guard2/Eyes")));
    probe.onPoke.Invoke();
    // The scene has one handler, with argument 4. If the event were still bound to the Target of
    // an earlier load, this list would be empty.
    EXPECT_EQ(probe.target->hits, (std::vector<int>{4})) << "the listener is the new scene's Target";

    std::string edited = scene;
    // Replaces the ten characters of "count": 7 with as many others. The text occurs once in the
    // hall, as the guard's count is 2, so only Level changes.
    edited.replace(edited.find("\"count\": 7"), 10, "\"count\": 8");
    ASSERT_TRUE(Load(edited).empty());
    EXPECT_EQ(engine->Find("Level")->GetComponent<Probe>()->count, 8);

    std::string broken = scene;
    broken.replace(broken.find("\"count\": 7"), 10, "\"count\": \"x\"");
    // Loaded twice because a refused scene must be refused again with the same message, and
    // nothing half-built from the first attempt may be used for the second.
    for (int again = 0; again < 2; ++again) {
        const auto problems = Load(broken);
        ASSERT_EQ(problems.size(), 1u) << "load " << again + 1;
        EXPECT_NE(problems[0].find("Level: Probe.count: expected an integer"), std::string::npos) << problems[0];
        EXPECT_EQ(engine->Find("Level"), nullptr);
    }
    // After an edit and two failures the first text must still give the first result.
    ASSERT_TRUE(Load(scene).empty());
    EXPECT_EQ(Describe(*engine), first);
}

namespace {
// The same component under the same name, as a later build of the game might declare it: "count"
// has become a number with a fraction.
class ReworkedProbe : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        // Registered as "Probe", so a scene made for the other class finds this one. Only "count"
        // is declared, so a scene used with it can set no other Probe field.
        static const ComponentType type = ComponentType::Of<ReworkedProbe>("Probe").Field<&ReworkedProbe::count>("count");
        return type;
    }
    float count = 0;
};

// Binary mode keeps the bytes as they are on every platform. A file that can't be opened gives an
// empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
// The bake with its checksum made to fit again, so that what follows it is what gets tested.
void Resign(std::string& bake) {
    // The checksum is the last 8 bytes, lowest byte first, and covers everything before it. The
    // string must hold at least 8 bytes, or the unsigned subtraction wraps.
    const std::uint64_t hash = ContentHash(std::string_view(bake).substr(0, bake.size() - 8));
    for (int i = 0; i < 8; ++i) bake[bake.size() - 8 + i] = static_cast<char>(hash >> (8 * i));
}
}  // namespace

class SceneBakeTest : public SceneLoaderTest {
protected:
    // The hall as its files build it, and then baked.
    void SetUp() override {
        SceneLoaderTest::SetUp();
        Write("prefabs/Guard.json", kGuard);
        // The load has to succeed before the bake: its description is the measure for the later
        // builds, and it must come from the files while no bake exists.
        ASSERT_TRUE(Load(kHall).empty());
        fromFiles = Describe(*engine);
        ASSERT_TRUE(files->loader().Bake("Loading", *engine));
        bake = SceneBakePath(files->root(), "Loading");
    }
    void TearDown() override {
        // NewGame leaves the engine pointing at `fresh`, which goes away with this fixture. The
        // source is set back before the engine is taken down.
        engine->SetSceneSource(&files->loader());
        SceneLoaderTest::TearDown();
    }
    // Loads the hall as a new game would, with its own loader.
    SceneLoader& NewGame(const ComponentRegistry& registry) {
        log.clear();
        // Destroys the loader of the previous call, so a reference returned by an earlier NewGame
        // is no longer valid. The engine still has the old pointer until the next line, so nothing
        // may load in between.
        fresh = std::make_unique<SceneLoader>(files->root(), registry);
        engine->SetSceneSource(fresh.get());
        engine->LoadSceneImmediately("Loading");
        return *fresh;
    }
    SceneLoader& NewGame() { return NewGame(files->registry); }

    std::string fromFiles;
    std::string bake;
    std::unique_ptr<SceneLoader> fresh;
};

TEST_F(SceneBakeTest, ANewGameBuildsABakedSceneFromItsBakeAsItsFilesWould) {
    EXPECT_EQ(files->loader().BakeState("Loading"), SceneBakeRead::Loaded);
    SceneLoader& loader = NewGame();
    EXPECT_TRUE(loader.errors().empty());
    // This loader has loaded nothing before, so it has no kept scene and the bake is its first
    // choice.
    EXPECT_EQ(loader.lastBuiltFrom(), SceneLoader::BuiltFrom::Bake);
    EXPECT_EQ(Describe(*engine), fromFiles);
    const Probe& probe = *engine->Find("Level")->GetComponent<Probe>();
    probe.onPoke.Invoke();
    EXPECT_EQ(probe.target->hits, (std::vector<int>{4}));
    EXPECT_TRUE(Messages(LogLevel::Message).empty());

    engine->LoadSceneImmediately("Loading");
    // The same loader's second load uses what it kept from the bake and does not read the bake
    // again.
    EXPECT_EQ(loader.lastBuiltFrom(), SceneLoader::BuiltFrom::Memory);
    EXPECT_EQ(Describe(*engine), fromFiles);
    // A check reads the files themselves, whatever the bake says.
    Write("prefabs/Guard.json", R"({"name": "Guard", "components": [{"type": "Probe", "fields": {"label": 5}}]})");
    // The label is now a number, which gives one problem. The bake still holds the old, valid
    // prefab, so an answer taken from it would have been empty.
    EXPECT_EQ(loader.Check("Loading", *engine).size(), 1u);
}

// However the bake stopped fitting, the scene is built from its files as they are now, and only a
// bake that exists is worth a message.
TEST_F(SceneBakeTest, ABakeThatNoLongerFitsGivesWayToTheFiles) {
    struct Case {
        const char* what;
        std::function<void()> change;
        SceneBakeRead state;
        std::string expectedLabel;  // of the guard, whose prefab some cases edit
    };
    // The extra space in the edited scene changes no value, yet the bake counts as stale: it is
    // the file's text that has to match, not its meaning.
    const Case cases[] = {
        {"no bake", [&] { std::filesystem::remove(bake); }, SceneBakeRead::Missing, "guard"},
        {"the scene edited", [&] { Write("scenes/Loading.json", std::string(kHall) + " "); }, SceneBakeRead::Stale, "guard"},
        {"a prefab edited",
         [&] {
             // The seven characters include the quotes, and the search is case-sensitive, so it
             // passes over the name "Guard" and finds the label.
             std::string guard = kGuard;
             guard.replace(guard.find("\"guard\""), 7, "\"sentry\"");
             Write("prefabs/Guard.json", guard);
         },
         SceneBakeRead::Stale, "sentry"},
        {"an older format",
         [&] {
             std::string bytes = ReadBytes(bake);
             bytes[4] = 0;
             // With the checksum made to fit, the file counts as whole but stale. Without this
             // step it would be taken for damaged and the case would test the checksum instead.
             Resign(bytes);
             WriteBytes(bake, bytes);
         },
         SceneBakeRead::Stale, "guard"},
        {"cut short", [&] { WriteBytes(bake, ReadBytes(bake).substr(0, 100)); }, SceneBakeRead::Corrupt, "guard"},
        {"a byte changed",
         [&] {
             // One bit is flipped in the middle and the checksum is left alone, so the two no
             // longer agree and the bake is corrupt.
             std::string bytes = ReadBytes(bake);
             bytes[bytes.size() / 2] ^= 0x20;
             WriteBytes(bake, bytes);
         },
         SceneBakeRead::Corrupt, "guard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts both files back and bakes again, because the case before may have edited a file or
        // removed or damaged the bake.
        Write("scenes/Loading.json", kHall);
        Write("prefabs/Guard.json", kGuard);
        ASSERT_TRUE(files->loader().Bake("Loading", *engine));
        c.change();
        EXPECT_EQ(files->loader().BakeState("Loading"), c.state);
        SceneLoader& loader = NewGame();
        EXPECT_TRUE(loader.errors().empty());
        EXPECT_EQ(loader.lastBuiltFrom(), SceneLoader::BuiltFrom::Files);
        // A bake from before the edit would still say "guard", so "sentry" shows that the prefab
        // was read as it is now.
        EXPECT_EQ(engine->Find("Guard2")->GetComponent<Probe>()->label, c.expectedLabel);
        const std::vector<std::string> notes = Messages(LogLevel::Message);
        // A scene that was never baked is normal and gives no message. For any other state there
        // is exactly one, naming the bake, its state and the scene.
        if (c.state == SceneBakeRead::Missing) EXPECT_TRUE(notes.empty());
        else EXPECT_EQ(notes, (std::vector<std::string>{"baked/Loading.scenebake is " +
                                                        std::string(SceneBakeReadName(c.state)) +
                                                        "; scenes/Loading.json is built from its files"}));
    }
}

TEST_F(SceneBakeTest, AFieldWhoseTypeChangedMakesTheBakeStale) {
    ComponentRegistry reworked;
    reworked.Add(ReworkedProbe::StaticType());
    reworked.Add(Target::StaticType());
    Write("scenes/Loading.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 7}}]}]})");
    // Baked with "count" as an integer, then loaded by a game that declares it as a float. Neither
    // file changes in between, so the field's type is the only thing that can make the bake unfit.
    ASSERT_TRUE(files->loader().Bake("Loading", *engine));
    SceneLoader& loader = NewGame(reworked);
    EXPECT_EQ(loader.lastBuiltFrom(), SceneLoader::BuiltFrom::Files);
    EXPECT_EQ(engine->Find("A")->GetComponent<ReworkedProbe>()->count, 7.0f);
}

// A bake is read like any file from outside: whatever a byte says, the load does not crash, and a
// scene it builds has the objects the files give or fails with its problems named. Each change is
// signed again, so the reader's own checks are what stand in its way (the sanitizer build watches
// every read).
TEST_F(SceneBakeTest, EveryChangedByteIsCaughtOrHarmless) {
    const std::string intact = ReadBytes(bake);
    const std::size_t objects = engine->objects().size();
    int refused = 0;
    // Covers every byte before the checksum, which Resign would overwrite anyway. Adding 8 to
    // `at`, rather than taking 8 from the size, avoids wrapping on a very short bake.
    for (std::size_t at = 0; at + 8 < intact.size(); ++at) {
        // The first flip makes a near miss, such as 3 to 2, and the second a distant value, 3 to
        // 252, which would send a count or length far out of range.
        for (const unsigned char flip : {0x01, 0xff}) {
            std::string bytes = intact;
            bytes[at] = static_cast<char>(bytes[at] ^ flip);
            Resign(bytes);
            WriteBytes(bake, bytes);
            SceneLoader& loader = NewGame();
            refused += loader.lastBuiltFrom() == SceneLoader::BuiltFrom::Files;
            // Only the number of objects is compared, since a changed byte may lie in a name or
            // number that is still valid and simply different.
            if (loader.errors().empty()) {
                ASSERT_EQ(engine->objects().size(), objects) << "byte " << at;
            }
        }
    }
    // Shows that at least some changes were caught by checks other than the checksum, which fits
    // every time here.
    EXPECT_GT(refused, 0);
    // Cuts the file at every 13th length, starting from an empty file and never reaching the full
    // size. These are not signed again, and each must be built from the files.
    for (std::size_t size = 0; size < intact.size(); size += 13) {
        WriteBytes(bake, intact.substr(0, size));
        EXPECT_EQ(NewGame().lastBuiltFrom(), SceneLoader::BuiltFrom::Files) << size;
    }
}
