/*
 * Works out from the scene's state why the level was lost, writes the matching message and, for
 * the nun or the nurse, runs the lunge. Cause is a chain of tests whose order matters, as its last
 * answer is merely what is left when no other test matched. Play marks the instance as played
 * before it does anything else and nothing here resets that, so one instance plays once.
 */
#include "frontend/CaughtCinematic.h"

#include "frontend/AudioClipsSource.h"
#include "frontend/SoundManager.h"
#include "gameplay/GamePlayHandler.h"
#include "platform/Tween.h"

namespace {
constexpr Vector3 kLungeFrom{0, -0.25f, 1.8f};
constexpr Vector3 kLungeTo{0, -0.05f, 0.75f};

bool Shown(const SceneObject& object) { return object && object->activeInHierarchy(); }

float DistanceToPlayer(const SceneObject& enemy, const GamePlayHandler& director) {
    // A hidden enemy counts as very far off, so it loses to a shown one in Cause; without a player
    // both are equally far.
    if (!Shown(enemy) || !director.Player) return 1e9f;
    return Vector3::Distance(enemy->transform().position(), director.Player->transform().position());
}
}  // namespace

const ComponentType& CaughtCinematic::StaticType() {
    static const ComponentType type = ComponentType::Of<CaughtCinematic>("CaughtCinematic")
                                          .Field<&CaughtCinematic::camera>("camera")
                                          .Field<&CaughtCinematic::shake>("shake")
                                          .Field<&CaughtCinematic::nunFigure>("nunFigure")
                                          .Field<&CaughtCinematic::nurseFigure>("nurseFigure")
                                          .Field<&CaughtCinematic::flash>("flash")
                                          .Field<&CaughtCinematic::reason>("reason")
                                          .Field<&CaughtCinematic::timerText>("timerText")
                                          .Field<&CaughtCinematic::hud>("hud")
                                          .Field<&CaughtCinematic::lungeSeconds>("lungeSeconds")
                                          .Method<&CaughtCinematic::Play>("Play");
    return type;
}

const char* CaughtCinematic::Message(FailCause cause) {
    switch (cause) {
    case FailCause::SeenByNun: return "The nun saw you";
    case FailCause::SeenByNurse: return "The nurse saw you";
    case FailCause::Bitten: return "You were bitten";
    case FailCause::Burned: return "You were burned";
    case FailCause::TimeRanOut: return "Time ran out";
    }
    return "";
}

// Read from what the failure left behind: an enemy's catch shakes the camera, an animal takes the
// player away, an empty clock ran out, and fire is what remains.
FailCause CaughtCinematic::Cause() const {
    GamePlayHandler* director = GamePlayHandler::instance.Get();
    if (Shown(shake)) {
        if (!director) return FailCause::SeenByNun;
        const Levels& record = director->CurrentRecord();
        // A tie goes to the nun, including when neither enemy is shown and both distances are 1e9.
        return DistanceToPlayer(record.ScaryNurse, *director) < DistanceToPlayer(record.Nun1, *director)
                   ? FailCause::SeenByNurse
                   : FailCause::SeenByNun;
    }
    if (director && director->Player && !director->Player->activeSelf()) return FailCause::Bitten;
    // The clock is compared as text, so writing it another way, such as 0:00, would make a timeout
    // read as burned.
    if (timerText && timerText->text() == "00:00") return FailCause::TimeRanOut;
    return FailCause::Burned;
}

void CaughtCinematic::Play() {
    // A level can be failed twice over (fire, then an animal); the first cause is the one told.
    if (played_) return;
    played_ = true;
    const FailCause cause = Cause();
    if (reason) reason->SetText(Message(cause));
    // The other causes have no figure and end with the message. Past this point the matching
    // figure must be set, as it is dereferenced without a test.
    if (cause != FailCause::SeenByNun && cause != FailCause::SeenByNurse) return;
    GameObject& figure = *(cause == FailCause::SeenByNun ? nunFigure : nurseFigure);
    Lunge(figure);
}

void CaughtCinematic::Lunge(GameObject& figure) {
    gameObject().SetActive(true);
    for (const SceneObject& part : hud)
        if (part) part->SetActive(false);
    if (nunFigure) nunFigure->SetActive(&figure == nunFigure.Get());
    if (nurseFigure) nurseFigure->SetActive(&figure == nurseFigure.Get());
    // The cinematic takes the camera's place, so the figure comes straight at the eye.
    transform().SetPosition(camera->transform().position());
    // With the rotation copied too, the figure's local move below follows the camera's own axes,
    // whichever way the player was looking.
    transform().SetRotation(camera->transform().rotation());
    figure.transform().SetLocalPosition(kLungeFrom);
    Tweens::LocalMove(figure.transform(), kLungeTo, lungeSeconds).SetEase(Ease::InQuad);
    if (flash) {
        flash->gameObject().SetActive(true);
        flash->SetAlpha(0.75f);
        Tweens::Fade(*flash, 0, 0.9f).SetUpdate(true);
    }
    // Either singleton may be absent; the lunge then runs without the scream.
    if (SoundManager::Instance && AudioClipsSource::Instance)
        SoundManager::Instance->PlayEffect(AudioClipsSource::Instance->NanniAttack);
}
