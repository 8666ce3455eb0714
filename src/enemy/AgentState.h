#pragma once
// The enemy's states; content stores them as integers or by these names.
#include <vector>

#include "platform/ComponentType.h"

enum class AgentState : int { Idle = 0, Patrolling, Chasing, Attack, Sitting, Drinking, Coughing, HeadAche, Sitting_Sleeping };

template <>
struct EnumNames<AgentState> {
    static const std::vector<const char*>* Get() {
        static const std::vector<const char*> names = {"Idle",     "Patrolling", "Chasing",  "Attack",          "Sitting",
                                                       "Drinking", "Coughing",   "HeadAche", "Sitting_Sleeping"};
        return &names;
    }
};
