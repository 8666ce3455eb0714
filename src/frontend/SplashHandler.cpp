/*
 * Runs the splash as one routine: Start sets the clock going, then SplashWait moves the bar and
 * the held scene load forward together and swaps the panels last.
 */
#include "frontend/SplashHandler.h"

#include "platform/Time.h"

const ComponentType& SplashHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<SplashHandler>("SplashHandler")
                                          .Field<&SplashHandler::Splash_Panel>("Splash_Panel")
                                          .Field<&SplashHandler::MainMenuPanel>("MainMenuPanel")
                                          .Field<&SplashHandler::MaiunMenu_Handler>("MaiunMenu_Handler")
                                          .Field<&SplashHandler::is_loading>("is_loading")
                                          .Field<&SplashHandler::loading_slider>("loading_slider")
                                          .Field<&SplashHandler::filltime>("filltime");
    return type;
}

void SplashHandler::Start() {
    // The bar grows by frame time, so a time scale left at 0 by an earlier scene would keep it
    // from filling.
    Time::SetTimeScale(1);
    StartRoutine(SplashWait());
}

Routine SplashHandler::SplashWait() {
    is_loading = true;
    loading_slider->SetFillAmount(0);
    load_ = SceneManager::LoadSceneAsync("GamePlay");
    load_.SetAllowSceneActivation(false);
    while (loading_slider->fillAmount() != 1.0f && is_loading) {
        // At the default filltime of 0.5 the bar gains half its length a second and fills in about
        // two, whatever the frame rate.
        loading_slider->SetFillAmount(loading_slider->fillAmount() + filltime * Time::deltaTime());
        if (loading_slider->fillAmount() >= 1.0f) {
            is_loading = false;
            load_.SetAllowSceneActivation(true);
        }
        co_await NextFrame();
    }
    Splash_Panel->SetActive(false);
    MainMenuPanel->SetActive(true);
    MaiunMenu_Handler->SetActive(true);
}
