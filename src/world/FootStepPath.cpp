#include "world/FootStepPath.h"

#include "platform/Log.h"

const ComponentType& FootStepPath::StaticType() {
    static const ComponentType type = ComponentType::Of<FootStepPath>("FootStepPath")
                                          .Field<&FootStepPath::Feets>("Feets")
                                          .Field<&FootStepPath::SwitchTime>("SwitchTime")
                                          .Method<&FootStepPath::SwitchFoot>("SwitchFoot");
    return type;
}

void FootStepPath::Start() {
    std::vector<FootStepEntity*> found;
    gameObject().GetComponentsInChildren(found);
    // Replaces whatever list the field held before.
    Feets.assign(found.begin(), found.end());
    // A trail without footprints has nothing to light; it says so instead of failing every step.
    if (Feets.empty()) {
        Log::Warning("FootStepPath " + gameObject().Path() + " has no footprints");
        // Leaving before the repeating call is set up also keeps SwitchFoot from taking a
        // remainder by zero.
        return;
    }
    Feets[static_cast<std::size_t>(FootStepIndex)]->Glow();
    InvokeRepeating("SwitchFoot", SwitchTime, SwitchTime);
}

void FootStepPath::SwitchFoot() {
    // Called by name on an empty trail (content or the driver), there is nothing to step through.
    if (Feets.empty()) return;
    Feets[static_cast<std::size_t>(FootStepIndex)]->Normalize();
    FootStepIndex = (FootStepIndex + 1) % static_cast<int>(Feets.size());
    Feets[static_cast<std::size_t>(FootStepIndex)]->Glow();
}
