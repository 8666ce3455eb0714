/*
 * Describes animation rules and the component holding them to the engine's type system, pairing
 * each listed member with a text name.
 */
#include "platform/AnimationClips.h"

const RecordType& AnimationRule::Record() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid and later calls cost almost nothing.
    static const RecordType type = RecordType::Of<AnimationRule>("AnimationRule")
                                       .Field<&AnimationRule::clip>("clip")
                                       .Field<&AnimationRule::when>("when")
                                       .Field<&AnimationRule::above>("above")
                                       .Field<&AnimationRule::param>("param")
                                       .Field<&AnimationRule::fade>("fade")
                                       .Field<&AnimationRule::speed>("speed")
                                       .Field<&AnimationRule::loop>("loop");
    return type;
}

const ComponentType& AnimationClips::StaticType() {
    static const ComponentType type = ComponentType::Of<AnimationClips>("AnimationClips").Field<&AnimationClips::rules>("rules");
    return type;
}
