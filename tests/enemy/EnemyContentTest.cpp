/*
 * Loads small GamePlay scenes written as JSON and checks what reaches the enemy, path and door
 * components. The fixture registers the component types the scenes name, and Load returns a list
 * of problems that is empty when everything was understood. One test reads the fields back and
 * steps a frame to see them take effect, one expects refusal of fields that content may not set,
 * and the last wires a button to an enemy's alert.
 */
#include "enemy/AnimatorHandler.h"
#include "enemy/EnemyAgentBehavior.h"
#include "enemy/EnemyWayPointBehaviour.h"
#include "enemy/NurseHandler.h"
#include "enemy/Patrolling.h"
#include "enemy/States.h"
#include "engine/content/SceneLoader.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Collider.h"
#include "platform/NavMeshAgent.h"
#include "support/EngineFixture.h"
#include "support/SceneFiles.h"
#include "world/DoorBehaviour.h"
#include "world/PersonalTween.h"

// Scene content sets the enemy's and the door's fields by the names the scripts declare.
class EnemyContentTest : public EngineFixture {
protected:
    // The base SetUp has to come first, because SceneFiles is built on the engine. Scenes refer to
    // component types by name, so a type used in a test's JSON must be in this list.
    void SetUp() override {
        EngineFixture::SetUp();
        files = std::make_unique<SceneFiles>(*engine);
        for (const ComponentType* type :
             {&EnemyAgentBehavior::StaticType(), &States::StaticType(), &Patrolling::StaticType(),
              &AnimatorHandler::StaticType(), &EnemyWayPointBehaviour::StaticType(), &NurseHandler::StaticType(),
              &DoorBehaviour::StaticType(), &PersonalTween::StaticType(), &Animator::StaticType(),
              &NavMeshAgent::StaticType(), &SphereCollider::StaticType(), &AudioSource::StaticType(), &Button::StaticType()})
            files->registry.Add(*type);
    }
    // The scene name is fixed. Callers assert that the returned list is empty before they look up
    // objects, since the lookups below dereference what Find returns.
    std::vector<std::string> Load(const std::string& sceneText) { return files->Load("GamePlay", sceneText); }

    std::unique_ptr<SceneFiles> files;
};

TEST_F(EnemyContentTest, AnEnemyAPathAndADoorTakeTheirFieldsFromContent) {
    // The scene mixes the ways content may write a value: an enum by name ("WAIT") or by number
    // (3), and an object by its path from the root ("Path") or from the object that carries the
    // component ("./Eye").
    const auto problems = Load(R"({"objects": [
        {"name": "Path", "children": [
            {"name": "A", "components": [{"type": "EnemyWayPointBehaviour", "fields": {"TaskOnWayPoint": "WAIT", "WaitTime": 2.5}}]},
            {"name": "B", "components": [{"type": "EnemyWayPointBehaviour", "fields": {"TaskOnWayPoint": 3}}]}]},
        {"name": "Nun", "children": [{"name": "Eye"}, {"name": "Front"}], "components": [
            {"type": "Animator", "fields": {"floatParameters": ["Forward", "Turn"], "boolParameters": ["Sit", "Laying"]}},
            {"type": "NavMeshAgent"}, {"type": "AnimatorHandler"}, {"type": "States"},
            {"type": "Patrolling", "fields": {"PatrolPointsParent": "Path", "SwitchDistance": 0.4, "CanPatrol": false}},
            {"type": "EnemyAgentBehavior", "fields": {
                "StartState": "Sitting_Sleeping", "IdleSpeed": 0.1, "WalkSpeed": 0.5, "RunSpeed": 2,
                "FrontLookDistance": 1.5, "FrontLookPoint": "./Front", "FrontLookLayerMask": 512,
                "PlayerLookDistance": 25, "PlayerLookPoint": "./Eye", "PlayerLookLayerMask": 257,
                "AttackDistance": 1, "StartDetection": false, "TargetTag": "Player", "YLookOffset": 1.2, "CanDetect": false}},
            {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 4}}]},
        {"name": "Door", "tag": "Door", "components": [
            {"type": "PersonalTween", "fields": {"StartVector": [0, 0, 0], "TargetVector": [0, 90, 0], "Delay": 0.2,
                                                  "Speed": 60, "SimulateInStart": false, "SimulateReverse": false}},
            {"type": "AudioSource"},
            {"type": "DoorBehaviour", "fields": {"DoorOpeningSound": null, "CanOpen": false, "IsOpen": false}}]}
    ]})");
    ASSERT_TRUE(problems.empty()) << problems.front();
    GameObject& nun = *engine->Find("Nun");
    const EnemyAgentBehavior& brain = *nun.GetComponent<EnemyAgentBehavior>();
    EXPECT_EQ(brain.StartState, AgentState::Sitting_Sleeping);
    // Masks hold one bit for each layer: 512 is 1 << 9, so layer 9 alone.
    EXPECT_EQ(static_cast<int>(brain.FrontLookLayerMask), 512);
    // 257 is 256 + 1, so layers 8 and 0 together.
    EXPECT_EQ(static_cast<int>(brain.PlayerLookLayerMask), 257);
    // The look point was written as "./Eye" inside Nun, so it must be the same object that
    // "Nun/Eye" finds from the root.
    EXPECT_TRUE(brain.PlayerLookPoint == SceneObject(engine->Find("Nun/Eye")));
    EXPECT_FLOAT_EQ(brain.YLookOffset, 1.2f);
    EXPECT_FALSE(brain.CanDetect);
    EXPECT_TRUE(nun.GetComponent<Patrolling>()->PatrolPointsParent == SceneObject(engine->Find("Path")));
    const EnemyWayPointBehaviour& b = *engine->Find("Path/B")->GetComponent<EnemyWayPointBehaviour>();
    // B gave its task as the number 3, which has to arrive as the enumerator with that value.
    EXPECT_EQ(b.TaskOnWayPoint, WayPointTask::STOP);
    EXPECT_FLOAT_EQ(engine->Find("Path/A")->GetComponent<EnemyWayPointBehaviour>()->WaitTime, 2.5f);
    EXPECT_FALSE(engine->Find("Door")->GetComponent<DoorBehaviour>()->CanOpen);

    Step();  // started: lying down, its agent off
    EXPECT_EQ(nun.GetComponent<States>()->CurrentState(), AgentState::Sitting_Sleeping);
    EXPECT_TRUE(nun.GetComponent<Animator>()->GetBool("Laying"));
    EXPECT_FALSE(nun.GetComponent<NavMeshAgent>()->enabled());
}

// Each row loads one object with one component and one field that the component does not offer to
// content. Adding one of these names to the component's field list would make its row fail.
TEST_F(EnemyContentTest, FieldsTheScriptsKeepToThemselvesAreRejectedByName) {
    struct Row { const char* component; const char* field; };
    const Row rows[] = {{"EnemyAgentBehavior", "CurrentSpeed"}, {"Patrolling", "CurrentWayPointIndex"},
                        {"Patrolling", "AiControl"}, {"DoorBehaviour", "auds"}, {"States", "state"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        // Pieces the JSON together around the two names. For the last row the component reads
        // {"type": "States", "fields": {"state": 1}}.
        const auto problems = Load(std::string(R"({"objects": [{"name": "Thing", "components": [{"type": ")") +
                                   row.component + R"(", "fields": {")" + row.field + R"(": 1}}]}]})");
        // Exactly one problem is expected: the component itself is known, so nothing but the field
        // may be complained about.
        ASSERT_EQ(problems.size(), 1u);
        // The message must give component and field together, as in "Patrolling.AiControl", so an
        // author can find the place in the content.
        EXPECT_NE(problems[0].find(std::string(row.component) + "." + row.field), std::string::npos) << problems[0];
    }
}

// Content may alert an enemy, naming the object it is to chase.
TEST_F(EnemyContentTest, ContentAlertsAnEnemyWithTheObjectToChase) {
    // The %s is a plain marker that the test replaces itself. The same scene is loaded twice,
    // first with a name that no object has and then with a real one.
    const char* scene = R"({"objects": [
        {"name": "Intruder"},
        {"name": "Nun", "children": [{"name": "Eye"}, {"name": "Front"}], "components": [
            {"type": "Animator"}, {"type": "NavMeshAgent"}, {"type": "AnimatorHandler"}, {"type": "States"}, {"type": "Patrolling"},
            {"type": "EnemyAgentBehavior", "fields": {"FrontLookPoint": "./Front", "PlayerLookPoint": "./Eye"}}]},
        {"name": "Alarm", "components": [{"type": "Button", "fields": {"onClick": [
            {"object": "Nun", "component": "EnemyAgentBehavior", "method": "Alert_Enemy", "argument": "%s"}]}}]}
    ]})";
    std::string text = scene;
    text.replace(text.find("%s"), 2, "Nowhere");
    const auto refused = Load(text);
    // A method argument that names no object is reported when the scene loads, not when the button
    // is pressed.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("argument 'Nowhere' resolves to nothing"), std::string::npos) << refused[0];

    // Starts again from the untouched scene, because the marker is already gone from the first
    // text.
    text = scene;
    text.replace(text.find("%s"), 2, "Intruder");
    const auto problems = Load(text);
    ASSERT_TRUE(problems.empty()) << problems.front();
    // One frame passes before the press, so the alert reaches an enemy that is already running.
    Step();
    // The handlers run inside Press. No frame is stepped before the checks, which therefore see
    // the state the alert itself set, before the chase has had a turn.
    engine->Find("Alarm")->GetComponent<Button>()->Press();
    const EnemyAgentBehavior& brain = *engine->Find("Nun")->GetComponent<EnemyAgentBehavior>();
    EXPECT_EQ(engine->Find("Nun")->GetComponent<States>()->CurrentState(), AgentState::Chasing);
    EXPECT_TRUE(brain.Target == SceneObject(engine->Find("Intruder")));
}
