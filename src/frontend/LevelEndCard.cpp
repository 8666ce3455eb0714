/*
 * Fills in the card's two texts whenever it is enabled, then fades its image in. Missing texts,
 * managers or clock are tolerated: what depends on them is left out or falls back.
 */
#include "frontend/LevelEndCard.h"

#include <cstdio>

#include "gameplay/GameManagerScript.h"
#include "frontend/PlayClock.h"
#include "gameplay/GamePlayHandler.h"
#include "platform/Tween.h"

const ComponentType& LevelEndCard::StaticType() {
    static const ComponentType type = ComponentType::Of<LevelEndCard>("LevelEndCard")
                                          .Field<&LevelEndCard::title>("title")
                                          .Field<&LevelEndCard::details>("details")
                                          .Field<&LevelEndCard::clock>("clock")
                                          .Field<&LevelEndCard::fadeSeconds>("fadeSeconds");
    return type;
}

void LevelEndCard::OnEnable() {
    char text[96];
    // Levels count from 0, so CurrentLevel 0 reads "Level 1 escaped"; that is also the title when
    // there is no game manager.
    const int level = GameManagerScript::instance ? GameManagerScript::instance->CurrentLevel : 0;
    std::snprintf(text, sizeof text, "Level %d escaped", level + 1);
    if (title) title->SetText(text);
    if (details && GamePlayHandler::instance) {
        const Levels& record = GamePlayHandler::instance->CurrentRecord();
        // Fractions are dropped, and -1 stands for no clock, which leaves the time line out. 125.8
        // seconds become 125 and show as 02:05.
        const int played = clock ? static_cast<int>(clock->seconds()) : -1;
        if (played >= 0)
            std::snprintf(text, sizeof text, "%s\nTime %02d:%02d", record.LevelObjective.c_str(), played / 60, played % 60);
        else
            std::snprintf(text, sizeof text, "%s", record.LevelObjective.c_str());
        details->SetText(text);
    }
    // The card fades in over the end of the level.
    if (Image* card = gameObject().GetComponent<Image>()) {
        // Read before it is zeroed, because the alpha set in content is the fade's target.
        const float alpha = card->alpha();
        card->SetAlpha(0);
        Tweens::Fade(*card, alpha, fadeSeconds).SetUpdate(true);
    }
}
