/*
 * Describes the two catalogue structs field by field, under string names. Modes contains Levels
 * through its one list, so the two descriptions together cover the whole catalogue that the
 * director carries.
 */
#include "gameplay/Levels.h"

const RecordType& Levels::Record() {
    // Built on the first call and returned by reference afterwards. It lists every data member of
    // the struct, in declaration order; a member added there needs a line here to become part of
    // the description.
    static const RecordType type = RecordType::Of<Levels>("Levels")
                                       .Field<&Levels::Nun1>("Nun1")
                                       .Field<&Levels::nun2>("nun2")
                                       .Field<&Levels::footstepsTutorial>("footstepsTutorial")
                                       .Field<&Levels::ScaryNurse>("ScaryNurse")
                                       .Field<&Levels::CurrentEnv>("CurrentEnv")
                                       .Field<&Levels::LevelObjective>("LevelObjective")
                                       .Field<&Levels::PlayerPos>("PlayerPos")
                                       .Field<&Levels::EndPointPos>("EndPointPos")
                                       .Field<&Levels::Pickables>("Pickables")
                                       .Field<&Levels::EndCinObj>("EndCinObj")
                                       .Field<&Levels::EndCinTime>("EndCinTime")
                                       .Field<&Levels::LevelTime>("LevelTime")
                                       .Field<&Levels::levelObj2>("levelObj2")
                                       .Field<&Levels::levelObj3>("levelObj3")
                                       .Field<&Levels::tasks>("tasks")
                                       .Field<&Levels::hint>("hint")
                                       .Field<&Levels::hintText>("hintText")
                                       .Field<&Levels::hintObj>("hintObj");
    return type;
}

const RecordType& Modes::Record() {
    // No number is stored: a mode is known by its position in the director's GameModes and a level
    // by its position in this list, so reordering either renumbers it.
    static const RecordType type = RecordType::Of<Modes>("Modes").Field<&Modes::GameLevels>("GameLevels");
    return type;
}
