#pragma once
// Holds the enemy's current state and the one it left; every write goes through CurrentState.
#include "enemy/AgentState.h"
#include "platform/Behaviour.h"

class States : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    AgentState CurrentState() const { return state; }
    // Keeps the old state as the previous one, even when the new state is the same.
    void CurrentState(AgentState value) {
        previousState = state;
        state = value;
    }
    AgentState PreviosState() const { return previousState; }
    void PreviosState(AgentState value) { previousState = value; }

private:
    AgentState state = AgentState::Idle;
    AgentState previousState = AgentState::Idle;
};
