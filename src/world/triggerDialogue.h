#pragma once
// Shows a line in the dialogue panel the first time the player walks into its trigger volume.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Text.h"

class triggerDialogue : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    std::string dialogue;
    SceneObject DialoguePanel;
    Handle<Text> dialogue_text;

    void OnTriggerEnter(Collider& other) override;
};
