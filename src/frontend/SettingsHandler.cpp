/*
 * Animates the settings panel's inner part, then works back through the main menu's shared handle
 * to finish closing.
 */
#include "frontend/SettingsHandler.h"

#include "frontend/MainMenuHandler.h"
#include "platform/Tween.h"

const ComponentType& SettingsHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<SettingsHandler>("SettingsHandler")
                                          .Field<&SettingsHandler::MiniPanel>("MiniPanel")
                                          .Method<&SettingsHandler::OpenSettings>("OpenSettings")
                                          .Method<&SettingsHandler::CloseSettings>("CloseSettings");
    return type;
}

// Game time: the main menu runs at time scale 1.
void SettingsHandler::OpenSettings() { Tweens::Scale(MiniPanel->transform(), 1, 0.2f); }

void SettingsHandler::CloseSettings() {
    // Hiding waits for the tween's end, as switching the panel off at once would hide the shrink.
    // The side buttons start growing only after that.
    Tweens::Scale(MiniPanel->transform(), 0, 0.2f).OnComplete([] {
        MainMenuHandler::Instance->SettingsPanel->SetActive(false);
        MainMenuHandler::Instance->StartAnimations();
    });
}
