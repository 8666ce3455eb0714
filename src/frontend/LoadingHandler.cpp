/*
 * Holds a scene's background load behind a timed bar while pictures fade in. Start settles the
 * scene and the time scale; StartLoading then begins the load with activation held and runs a fill
 * tween, whose callbacks write the percentage and finally release the scene. The bar measures
 * LoadingBarTime, not load progress, so a slow load leaves it full until the load finishes.
 */
#include "frontend/LoadingHandler.h"

#include "ads/AdsCalling.h"
#include "analytics/AnalyticsAdsManager.h"
#include "gameplay/Constants.h"
#include "platform/TextFormat.h"
#include "platform/Time.h"
#include "platform/Tween.h"

const ComponentType& LoadingHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<LoadingHandler>("LoadingHandler")
                                          .Field<&LoadingHandler::Mode1LoadingPanel>("Mode1LoadingPanel")
                                          .Field<&LoadingHandler::LoadingBarTime>("LoadingBarTime")
                                          .Field<&LoadingHandler::LoadingImages>("LoadingImages")
                                          .Field<&LoadingHandler::ImageTime>("ImageTime")
                                          .Field<&LoadingHandler::FadeTime>("FadeTime")
                                          .Field<&LoadingHandler::loading_slider>("loading_slider")
                                          .Field<&LoadingHandler::loading_text>("loading_text");
    return type;
}

void LoadingHandler::Start() {
    // Only the first run after launch finds Splash here; nothing sets it back.
    if (Constants::currentScene == scene::Splash) {
        // Must come before StartLoading, which loads whatever scene currentScene holds.
        Constants::currentScene = scene::MainMenu;
        if (AnalyticsAdsManager::instance) AnalyticsAdsManager::instance->SendDesignEvent("SplashScreen:Started");
        StartRoutine(ShowAppOpenOnSplash());
    }
    // The bar's tween runs on scaled time: at scale 0 it would never advance, and the scene would
    // stay held.
    if (Time::timeScale() < 1) Time::SetTimeScale(1);
    StartLoading();
    StartRoutine(Load_Images());
}

void LoadingHandler::StartLoading() {
    Mode1LoadingPanel->SetActive(true);
    loading_slider->SetFillAmount(0);
    load_ = SceneManager::LoadSceneAsync(static_cast<int>(Constants::currentScene.get()));
    load_.SetAllowSceneActivation(false);
    const Handle<LoadingHandler> self(this);
    // The update callback runs after the fill is written and before completion, so the text is
    // brought up to date before the scene is released.
    Tweens::Fill(*loading_slider, 1, LoadingBarTime)
        .OnUpdate([self] { self->ShowPercentage(); })
        .OnComplete([self] { self->ReleaseScene(); });
}

void LoadingHandler::ShowPercentage() {
    loading_text->SetText("<size=35>" + TextFormat::Whole(loading_slider->fillAmount() * 100) + "%</size>");
}

// The held scene replaces this one as soon as its background load has finished.
void LoadingHandler::ReleaseScene() { load_.SetAllowSceneActivation(true); }

// Fades are started but not awaited: with ImageTime 2, they begin about 2, 4 and 6 seconds in, and
// overlap if FadeTime is longer than 2.
Routine LoadingHandler::Load_Images() {
    for (std::size_t i = 0; i < LoadingImages.size(); ++i) {
        co_await WaitSeconds(ImageTime);
        Tweens::Fade(*LoadingImages[i], 1, FadeTime).SetEase(Ease::Linear);
    }
}

// Like every routine of the scene it ends with the scene: a bar faster than this wait means no ad.
Routine LoadingHandler::ShowAppOpenOnSplash() {
    // Comes 0.3 seconds ahead of the first picture's fade: an ImageTime of 2 waits 1.7.
    co_await WaitSeconds(ImageTime - 0.3);
    AdsCalling::instance->ShowAppOpen();
}
