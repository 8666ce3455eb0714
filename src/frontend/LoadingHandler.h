#pragma once
// The loading scene: fills the progress bar while the next scene loads behind it and releases that
// scene when the bar is full, fading a row of images in meanwhile. On its first run after launch it
// is also the splash: it reports it, arranges the app-open ad and sends the game on to the main menu.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Image.h"
#include "platform/SceneManager.h"
#include "platform/Text.h"

class LoadingHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    SceneObject Mode1LoadingPanel;
    float LoadingBarTime = 3;
    std::vector<Handle<Image>> LoadingImages;
    float ImageTime = 1;
    float FadeTime = 0.5f;
    Handle<Image> loading_slider;
    Handle<Text> loading_text;

    void Start() override;

    Routine Load_Images();
    Routine ShowAppOpenOnSplash();

private:
    void StartLoading();
    void ShowPercentage();
    void ReleaseScene();

    SceneLoad load_;
};
