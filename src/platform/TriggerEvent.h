#pragma once
// A trigger volume that calls the handlers bound in content when a matching object walks into it:
// the way a scene wires an exit, a switch or a cue without a script of its own.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Collider.h"
#include "platform/EditableEvent.h"

class TriggerEvent : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<TriggerEvent>("TriggerEvent")
                                              .Field<&TriggerEvent::onEnter>("onEnter")
                                              .Field<&TriggerEvent::enterTag>("enterTag")
                                              .Field<&TriggerEvent::once>("once");
        return type;
    }

    EditableEvent onEnter;
    std::string enterTag = "Player";  // empty: anything that enters
    bool once = true;                 // a second entry does nothing

    void OnTriggerEnter(Collider& other) override {
        if (!enterTag.empty() && !other.CompareTag(enterTag.c_str())) return;
        if (once && fired_) return;
        fired_ = true;
        onEnter.Invoke();
    }

private:
    bool fired_ = false;
};
