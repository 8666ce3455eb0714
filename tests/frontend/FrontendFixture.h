#pragma once
// The three scenes of the game built in code, with the shared objects the launch content creates
// (game state, sound manager and clips, analytics object, ad facade and controller), on the
// simulated ad network and the analytics service. Everything observable lands in `steps`, in order:
//   "event <id>"          a design event accepted by the analytics service
//   "sound <clip>"        a clip played on a sound manager source
//   "interstitial"        an interstitial show asked of the ad network
//   "app-open"            an app-open show asked of the ad network
//   "banner"              a banner requested from the ad network
//   "on <object>" / "off <object>"   an object's own active state changed
//   "open <address>"      an address handed to the platform
#include <string>
#include <vector>

#include "engine/adnet/AdNetwork.h"
#include "frontend/LoadingHandler.h"
#include "frontend/MainMenuHandler.h"
#include "support/EngineFixture.h"

class FrontendFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the "Loading" scene's handler is given.
    struct LoadingSetup {
        float barTime = 1;
        float imageTime = 0.5f;
        float fadeTime = 0.2f;
        int images = 3;
    };
    LoadingSetup loadingSetup;
    // A shared object the content forgot: "AnalyticsAdsManager", "AdsCalling", "SoundManager" or
    // "GameManagerScript"; empty for none.
    std::string leaveOut;

    // Builds the shared objects once, as the launch scene does.
    void CreateSharedObjects();
    // The shared objects made before any scene, with the ad network's first ads filled.
    void Boot();
    // A fresh engine, as at the next start of the application.
    void Restart();
    // Loads "MainMenu" directly and lets the ad network fill its first interstitial.
    MainMenuHandler& OpenMainMenu();
    // Calls a declared handler of `component` by its content name, as a button does.
    void Press(Component& component, const char* method);
    void Press(Component& component, const char* method, int argument);

    GameObject& Find(const std::string& path) const;
    std::vector<std::string> StepsSince(std::size_t mark) const;
    int CountSteps(const std::string& step) const;
    float ScaleOf(const std::string& path) const;
    std::string Scene() const { return engine->activeSceneName(); }

    AdNetwork* ads = nullptr;
    std::vector<std::string> steps;
    // Off while a scene is built or a test arranges objects.
    bool recordActivation = true;

private:
    void Prepare();
    void RegisterScenes();
    void InstallRecorders();
    bool sharedMade_ = false;
};
