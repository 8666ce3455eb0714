/*
 * Hides itself at once if the stored flag is set; otherwise adds up real time while the controls
 * are active, then stores the flag and hides.
 */
#include "frontend/KeyHelp.h"

#include "platform/GameSettings.h"
#include "platform/Time.h"

const ComponentType& KeyHelp::StaticType() {
    static const ComponentType type = ComponentType::Of<KeyHelp>("KeyHelp")
                                          .Field<&KeyHelp::controls>("controls")
                                          .Field<&KeyHelp::showSeconds>("showSeconds");
    return type;
}

void KeyHelp::Start() {
    if (Preferences::GetInt(GameSettings::kKeyHelpSeen, 0) != 0) gameObject().SetActive(false);
}

void KeyHelp::Update() {
    if (!controls || !controls->activeInHierarchy()) return;
    shown_ += Time::unscaledDeltaTime();
    if (shown_ < showSeconds) return;
    // Stored only after the full time, so leaving earlier shows the keys again next time.
    Preferences::SetInt(GameSettings::kKeyHelpSeen, 1);
    gameObject().SetActive(false);
}
