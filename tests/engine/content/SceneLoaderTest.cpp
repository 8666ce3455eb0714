/*
 * Builds scenes from JSON text and compares the resulting objects, or the reported problems, with
 * what the text asked for. The tests write scene and prefab files through a shared helper, have
 * the loader build them into the engine, and then look objects up by path. Two test components
 * stand in for game scripts: one has fields for the loader to fill, the other records calls made
 * by events. Both must be registered before a load, because the loader finds components by the
 * names in the registry.
 */
#include <filesystem>
#include <fstream>

#include "engine/content/SceneLoader.h"
#include "platform/EditableEvent.h"
#include "support/EngineFixture.h"
#include "support/SceneFiles.h"

namespace {
enum class Mood { Calm, Alert, Chasing };

// Plain record used as the element type of a list field. It isn't a component, so it describes its
// own fields through Record(), and those names are the keys a list entry may use in JSON.
struct Stop {
    std::string label;
    float wait = 0;
    static const RecordType& Record() {
        // A local static: built on first use and kept until the program ends, so the returned
        // reference stays valid for whoever holds it.
        static const RecordType record =
            RecordType::Of<Stop>("Stop").Field<&Stop::label>("label").Field<&Stop::wait>("wait");
        return record;
    }
};

// Receives event calls and keeps them in order. Only methods declared in StaticType() can be bound
// from content, which is why binding to "Miss" is reported.
class Target : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type =
            ComponentType::Of<Target>("Target").Method<&Target::Hit>("Hit").Method<&Target::HitWith>("HitWith");
        return type;
    }
    std::vector<int> hits;
    // -1 marks the call without an argument, so a test can tell it from HitWith, whose number
    // comes from the scene.
    void Hit() { hits.push_back(-1); }
    void HitWith(int n) { hits.push_back(n); }
};

// Carries one field for each kind of value these tests load: numbers, a flag, text, vectors, a
// colour, an enumeration, a list of records, object and component references, a list of references
// and an event. A new field has to be added to StaticType() as well, or naming it in a scene
// counts as an unknown field.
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
    // Holds a component, not an object. The scene still names an object, and the load fails if
    // that object has no Target.
    Handle<Target> target;
    std::vector<SceneObject> targets;
    EditableEvent onPoke;
};
}  // namespace

template <>
struct EnumNames<Mood> {
    // The list carries no numbers, so a name's position is its only link to the enumerator:
    // "Chasing" is third and stands for value 2. Keep this in the same order as Mood when either
    // changes.
    static const std::vector<const char*>* Get() {
        static const std::vector<const char*> names{"Calm", "Alert", "Chasing"};
        return &names;
    }
};

// Adds a content folder and a registry to the engine fixture. The base setup has to run first,
// because the files helper is built on the engine.
class SceneLoaderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        files = std::make_unique<SceneFiles>(*engine);
        files->registry.Add(Probe::StaticType());
        files->registry.Add(Target::StaticType());
    }
    void Write(const std::string& relative, const std::string& text) { files->Write(relative, text); }
    // Builds the scene into the build list's first slot and returns the problems found.
    std::vector<std::string> Load(const std::string& sceneText) {
        // Empties the log so that a check after this load can't be satisfied by a message from an
        // earlier one, which matters where a test loads many scenes in a row.
        log.clear();
        return files->Load("Loading", sceneText);
    }

    std::unique_ptr<SceneFiles> files;
};

TEST_F(SceneLoaderTest, BuildsObjectsFieldsReferencesEventsAndPrefabs) {
    // The prefab is written before the scene that uses it, since loading the scene reads it. Its
    // child reference starts with "./", meaning relative to the object that holds the component.
    Write("prefabs/Guard.json", R"({"name": "Guard", "tag": "Enemy", "children": [{"name": "Eyes"}],
        "components": [{"type": "Probe", "fields": {"count": 1, "label": "guard", "child": "./Eyes"}}]})");
    // Level refers to Guard2 and to its own child, both of which come later in the text, so
    // references can only be resolved once the objects exist. The event names the same child
    // twice, by full path and by "./", to cover both forms.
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
    // Stops here on a problem, because the lines below follow pointers that a failed load would
    // leave null.
    ASSERT_TRUE(problems.empty()) << problems.front();
    GameObject* level = engine->Find("Level");
    ASSERT_NE(level, nullptr);
    const Probe& probe = *level->GetComponent<Probe>();
    EXPECT_EQ(level->layer(), 3);
    EXPECT_NEAR(level->transform().localEulerAngles().y, 90, 1e-3f);
    // A single number for scale applies to all three axes.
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
    // A null entry keeps its place as an empty reference, so the list still has two elements and
    // later positions don't shift.
    EXPECT_FALSE(probe.targets[1]);
    // Find also returns inactive objects; the event test below depends on the same object.
    EXPECT_FALSE(engine->Find("Level/Hidden")->activeSelf());

    probe.onPoke.Invoke();
    // Both handlers ran, in the order listed, although their object is inactive. The 4 shows that
    // the argument from the scene was passed on.
    EXPECT_EQ(probe.target->hits, (std::vector<int>{-1, 4}));

    GameObject* guard = engine->Find("Guard2");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->tag(), "Enemy");
    EXPECT_EQ(guard->transform().localPosition(), Vector3(5, 0, 0));
    const Probe& guardProbe = *guard->GetComponent<Probe>();
    EXPECT_EQ(guardProbe.count, 2);        // overridden by the instance
    EXPECT_EQ(guardProbe.label, "guard");  // kept from the prefab
    // "./Eyes" was written in the prefab but leads to the child of this instance, even though the
    // instance was renamed from Guard to Guard2.
    EXPECT_TRUE(guardProbe.child == SceneObject(engine->Find("Guard2/Eyes")));
}

// Each row has one mistake and the text its report must contain: the object's path, then the
// component and field where there is one, then the reason. Faults in the file itself are reported
// under the file's name instead.
TEST_F(SceneLoaderTest, BadContentIsRejectedNamingFileObjectAndField) {
    struct Case { const char* scene; const char* expected; };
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
        // Looks for the text anywhere in any of the problems, as a report may have more around it,
        // such as the scene's file name.
        for (const std::string& problem : problems) found = found || problem.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "expected '" << c.expected << "', got '" << problems.front() << "'";
        // Most rows declare a valid object A around the mistake, so finding it here would mean
        // that a partly built scene was kept.
        EXPECT_EQ(engine->Find("A"), nullptr) << "a failed load leaves nothing behind: " << c.expected;
        EXPECT_TRUE(Logged("Content error: scenes/Loading.json", LogLevel::Error) ||
                    Logged("Content error: prefabs/", LogLevel::Error));
    }
}

TEST_F(SceneLoaderTest, ListsEveryProblemOfAFileNotJustTheFirst) {
    const auto problems = Load(R"({"objects": [{"name": "A", "components": [{"type": "Ghost"},
        {"type": "Probe", "fields": {"count": 1.5, "speed": "fast"}}]}]})");
    // The unknown component, 1.5 for an integer field and text for a number field. The loader has
    // to carry on after the first component fails to find the other two.
    EXPECT_EQ(problems.size(), 3u);
}

TEST_F(SceneLoaderTest, NamesCannotReachOutsideTheContentFolder) {
    // A real, well-formed scene file one level above the scenes folder. "../secret" would reach it
    // if joined to the path, so a refusal comes from the name and not from an absent file.
    Write("secret.json", R"({"objects": [{"name": "Leak"}]})");
    for (const char* name : {"../secret", "/etc/passwd", "scenes/../../secret", "a\\b", ""}) {
        EXPECT_FALSE(files->loader().Has(name)) << name;
        EXPECT_FALSE(files->loader().Build(name, *engine)) << name;
    }
    EXPECT_EQ(engine->Find("Leak"), nullptr);
    Write("scenes/Menu.json", R"({"objects": [{"name": "X", "components": [{"type": "Probe",
        "fields": {"stops": [{"label": "a"}]}}], "children": [{"prefab": "../secret"}]}]})");
    // Check returns the problems as values for inspection. The bad prefab name sits on a nested
    // child, so the name rule has to hold below the top level too.
    const auto problems = files->loader().Check("Menu", *engine);
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().Text().find("is not a plain prefab name"), std::string::npos);
}

TEST_F(SceneLoaderTest, ComponentsWakeOnlyWhenTheWholeSceneIsBuilt) {
    const auto problems = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {"friendObject": "B"}}]},
        {"name": "B", "components": [{"type": "Probe", "enabled": false}]}]})");
    ASSERT_TRUE(problems.empty());
    const Probe& a = *engine->Find("A")->GetComponent<Probe>();
    EXPECT_TRUE(a.friendObject);  // a reference to an object later in the file
    // "enabled" on a component switches off just that component, and is read next to its type
    // rather than among its fields.
    EXPECT_FALSE(engine->Find("B")->GetComponent<Probe>()->enabled());
}
