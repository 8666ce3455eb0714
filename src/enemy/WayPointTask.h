#pragma once
// What an enemy does on reaching a waypoint.
#include <vector>

#include "platform/ComponentType.h"

enum class WayPointTask : int { NONE = 0, WAIT = 1, LOOK_FOR_SOMETHING = 2, STOP = 3 };

template <>
struct EnumNames<WayPointTask> {
    static const std::vector<const char*>* Get() {
        static const std::vector<const char*> names = {"NONE", "WAIT", "LOOK_FOR_SOMETHING", "STOP"};
        return &names;
    }
};
