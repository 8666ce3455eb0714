#pragma once
// The level catalogue: a mode holds its levels, indexed by level number from 0. The records only
// name scene objects; the scene owns them.
#include <string>
#include <vector>

#include "platform/ComponentType.h"
#include "platform/Handle.h"

struct Levels {
    SceneObject Nun1;
    SceneObject nun2;
    SceneObject footstepsTutorial;
    SceneObject ScaryNurse;
    SceneObject CurrentEnv;
    // Empty means absent: no objective is shown.
    std::string LevelObjective;
    // Placements are the transforms of marker objects in the scene.
    SceneObject PlayerPos;
    SceneObject EndPointPos;
    std::vector<SceneObject> Pickables;
    std::vector<SceneObject> EndCinObj;
    std::vector<int> EndCinTime;
    float LevelTime = 0;
    std::string levelObj2;
    std::string levelObj3;
    bool tasks = false;
    bool hint = false;
    std::string hintText;
    SceneObject hintObj;

    static const RecordType& Record();
};

struct Modes {
    std::vector<Levels> GameLevels;

    static const RecordType& Record();
};
