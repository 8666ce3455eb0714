/*
 * Puts the configured line into the panel's text when the player enters, shows the panel and
 * switches its own object off. The text is set first, so the panel does not appear with an earlier
 * line. Other colliders are ignored and leave the trigger ready.
 */
#include "world/triggerDialogue.h"

#include "platform/Collider.h"

const ComponentType& triggerDialogue::StaticType() {
    static const ComponentType type = ComponentType::Of<triggerDialogue>("triggerDialogue")
                                          .Field<&triggerDialogue::dialogue>("dialogue")
                                          .Field<&triggerDialogue::DialoguePanel>("DialoguePanel")
                                          .Field<&triggerDialogue::dialogue_text>("dialogue_text");
    return type;
}

// Deactivating its own object ends its life as a trigger, so it acts once.
void triggerDialogue::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    dialogue_text->SetText(dialogue);
    DialoguePanel->SetActive(true);
    gameObject().SetActive(false);
}
