#pragma once
// The main menu: its buttons, the settings and confirmation panels, the sound, music and vibration
// switches, and the row of mode images whose fill bars lead on to the loading scene.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Image.h"

class AdsCalling;
class AnalyticsAdsManager;
class GameManagerScript;
class SoundManager;
class AudioClipsSource;

class MainMenuHandler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<MainMenuHandler> Instance;

    SceneObject SettingsPanel;
    SceneObject ExitPanel;
    SceneObject Moregamepanel;
    SceneObject rateuspanel;
    SceneObject privacypanel;
    SceneObject SettingsBtn;
    SceneObject RateUsBtn;
    SceneObject MoreAppsBtn;
    SceneObject PrivacyPolicyBtn;
    SceneObject ExitBtn;
    SceneObject EffectButtonEnable;
    SceneObject EffectButtonDisable;
    SceneObject MusicButtonEnable;
    SceneObject MusicButtonDisable;
    SceneObject VibrationButtonEnable;
    SceneObject VibrationButtonDisable;
    bool musicStatus = true;
    bool effectStatus = true;
    std::string RateUsAndroid;
    std::string OtherAppsLink;
    std::string PrivacyPolicyLink;
    std::vector<SceneObject> modeImages;
    std::vector<Handle<Image>> loading;

    void Awake() override;
    void Start() override;

    void OnClickPlay();
    void OnClickSettings();
    void OnClickBack();
    void OnClickExit();
    void OnClickYes();
    void OnClickNo();
    void OnClickRateUs();
    void RateUs_Yes();
    void rateusno();
    void OnClickMoreGames();
    void OnClickmoreApps();
    void Moregameno();
    void OnClickPrivacyPolicy();
    void PrivacyPolicy_Yes();
    void privacyno();
    void ShowInterstitiasl();
    void EffectsEnable();
    void MusicEnable();
    void CheckVibration();
    void StartAnimations();
    void CloseAnimations();
    void ModeSelect(int m);

    Routine imageFill(Handle<Image> image, int m);

private:
    // The shared objects the menu leans on; each is null (after one warning naming it) when absent.
    AnalyticsAdsManager* Analytics();
    AdsCalling* Ads();
    SoundManager* Sounds();
    AudioClipsSource* Clips();
    GameManagerScript* GameState();
    bool Present(bool present, unsigned bit, const char* name);
    void ReportMissingSharedObjects();

    void Event(const char* eventName);
    void Click();
    void PlayButtonClick();
    void Interstitial();
    void PopIn(const SceneObject& panel);
    void OpenLink(const std::string& link);
    void ScaleSideButtons(float end);
    void ShowSwitches();
    SceneObject ModeImage(int index) const;
    Handle<Image> ModeFill(int index) const;

    // Which missing shared objects have been reported already.
    std::uint8_t warned_ = 0;
};
