/*
 * Builds the enemy that the enemy tests share. The object is created inactive, given its look
 * points, components and settings, and switched on last, so that the components start with their
 * final values. The caller gets plain pointers to the parts and can still change fields before the
 * first frame.
 */
#include "enemy/EnemyStage.h"

EnemyStage::Enemy EnemyStage::MakeEnemy(const std::string& name, Vector3 position, AgentState start, float detectRadius) {
    GameObject& object = Object(name, nullptr, false);
    object.SetLayer(Physics::IgnoreRaycastLayer);
    object.transform().SetPosition(position);
    GameObject& eye = Object("Eye", &object);
    eye.transform().SetLocalPosition({0, 1.6f, 0});
    GameObject& front = Object("Front", &object);
    front.transform().SetLocalPosition({0, 1.0f, 0});

    Animator& animator = Add<Animator>(object);
    for (const char* p : {"Forward", "Turn"}) animator.AddFloatParameter(p);
    for (const char* p : {"Sit", "Laying", "DAC", "scared", "Looking", "Kick"}) animator.AddBoolParameter(p);
    NavMeshAgent& agent = Add<NavMeshAgent>(object);
    Add<AnimatorHandler>(object);
    States& states = Add<States>(object);
    Patrolling& patrol = Add<Patrolling>(object);
    EnemyAgentBehavior& brain = Add<EnemyAgentBehavior>(object);
    brain.StartState = start;
    // The shake object starts inactive, so a test can tell from activeSelf whether this enemy set
    // it off.
    brain.cameraShake = &Object(name + "-Shake", nullptr, false);
    brain.PlayerLookPoint = &eye;
    brain.PlayerLookDistance = 30;
    // Layers 0 and 8 give 1 + 256 = 257; a solid on another layer does not stop the sight ray.
    brain.PlayerLookLayerMask = (1 << kPlayerLayer) | (1 << kWallLayer);
    brain.FrontLookPoint = &front;
    brain.FrontLookDistance = 1.5f;
    brain.FrontLookLayerMask = 1 << kDoorLayer;
    SphereCollider& volume = Add<SphereCollider>(object);
    volume.isTrigger = true;
    volume.radius = detectRadius;
    object.SetActive(true);  // the detection volume takes its radius when it is switched on
    // The order must match the members of Enemy, because this is aggregate initialisation.
    return {&object, &brain, &states, &patrol, &animator, &agent};
}

GameObject& EnemyStage::Wall(const std::string& name, Vector3 position, Vector3 size, int layer) {
    return Solid(name, position, size, layer);
}
