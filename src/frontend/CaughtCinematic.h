#pragma once
// What the death cinematic shows when the level is lost: the cause named on the failed panel and,
// when an enemy saw the player, that enemy's figure lunging at the camera with a scream and a red
// flash. The agent itself stays where it stands; the figure belongs to the cinematic. Content binds
// `Play` to the HUD's OnLevelFailed; the failure's own road (delay, panel, sounds) is untouched.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Image.h"
#include "platform/Text.h"

enum class FailCause { SeenByNun, SeenByNurse, Bitten, Burned, TimeRanOut };

class CaughtCinematic : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject camera;       // the player's camera, which the figure lunges at
    SceneObject shake;        // switched on by the enemy that catches the player
    SceneObject nunFigure;    // children of this cinematic, one shown at a time
    SceneObject nurseFigure;
    Handle<Image> flash;      // a full-screen red picture, faded out
    Handle<Text> reason;      // the failed panel's message
    Handle<Text> timerText;
    // The play HUD (clock, objective, buttons), hidden while the figure fills the view; the failed
    // panel that follows hides the same things.
    std::vector<SceneObject> hud;
    float lungeSeconds = 0.35f;

    void Play();
    static const char* Message(FailCause cause);
    FailCause Cause() const;

private:
    void Lunge(GameObject& figure);
    bool played_ = false;
};
