#pragma once
// A GamePlay stage with enemies built as the level prefabs build them: the behaviour, its state holder,
// patrol, animator facade, animator and navigation agent on one object, a trigger sphere as the
// detection volume, and look points at eye height.
#include "enemy/AnimatorHandler.h"
#include "enemy/EnemyAgentBehavior.h"
#include "enemy/Patrolling.h"
#include "enemy/States.h"
#include "platform/Animator.h"
#include "platform/NavMeshAgent.h"
#include "world/GamePlayStage.h"

class EnemyStage : public GamePlayStage {
protected:
    static constexpr int kWallLayer = 8;
    static constexpr int kDoorLayer = 9;
    static constexpr int kPlayerLayer = 0;

    struct Enemy {
        GameObject* object;
        EnemyAgentBehavior* brain;
        States* states;
        Patrolling* patrol;
        Animator* animator;
        NavMeshAgent* agent;
        AgentState state() const { return states->CurrentState(); }
    };

    // An enemy at `position` facing +z, with a detection sphere of `detectRadius`.
    Enemy MakeEnemy(const std::string& name, Vector3 position, AgentState start, float detectRadius = 3);
    // A solid box on `layer`.
    GameObject& Wall(const std::string& name, Vector3 position, Vector3 size, int layer = kWallLayer);
};
