/*
 * Turns the menu's button presses into panel changes, analytics events, ad requests, sounds and
 * scene loads. The handlers are built from shared steps (Event, Click, Interstitial, PopIn,
 * OpenLink), which fetch the managers through accessors that give null when one is absent, so a
 * missing manager costs a step and not the menu. Start readies time, cursor, music, banner and
 * switches. The mode images form a chain of their own: ModeSelect starts imageFill, which reveals
 * the next image or, after image 2, loads the loading scene.
 */
#include "frontend/MainMenuHandler.h"

#include "ads/AdsCalling.h"
#include "analytics/AnalyticsAdsManager.h"
#include "frontend/AudioClipsSource.h"
#include "frontend/SettingsHandler.h"
#include "frontend/SoundManager.h"
#include "frontend/SoundSwitch.h"
#include "gameplay/Constants.h"
#include "gameplay/GameManagerScript.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/TextFormat.h"
#include "platform/Time.h"
#include "platform/TouchControls.h"
#include "platform/Tween.h"

const ComponentType& MainMenuHandler::StaticType() {
    static const ComponentType type = ComponentType::Of<MainMenuHandler>("MainMenuHandler")
                                          .Field<&MainMenuHandler::SettingsPanel>("SettingsPanel")
                                          .Field<&MainMenuHandler::ExitPanel>("ExitPanel")
                                          .Field<&MainMenuHandler::Moregamepanel>("Moregamepanel")
                                          .Field<&MainMenuHandler::rateuspanel>("rateuspanel")
                                          .Field<&MainMenuHandler::privacypanel>("privacypanel")
                                          .Field<&MainMenuHandler::SettingsBtn>("SettingsBtn")
                                          .Field<&MainMenuHandler::RateUsBtn>("RateUsBtn")
                                          .Field<&MainMenuHandler::MoreAppsBtn>("MoreAppsBtn")
                                          .Field<&MainMenuHandler::PrivacyPolicyBtn>("PrivacyPolicyBtn")
                                          .Field<&MainMenuHandler::ExitBtn>("ExitBtn")
                                          .Field<&MainMenuHandler::EffectButtonEnable>("EffectButtonEnable")
                                          .Field<&MainMenuHandler::EffectButtonDisable>("EffectButtonDisable")
                                          .Field<&MainMenuHandler::MusicButtonEnable>("MusicButtonEnable")
                                          .Field<&MainMenuHandler::MusicButtonDisable>("MusicButtonDisable")
                                          .Field<&MainMenuHandler::VibrationButtonEnable>("VibrationButtonEnable")
                                          .Field<&MainMenuHandler::VibrationButtonDisable>("VibrationButtonDisable")
                                          .Field<&MainMenuHandler::musicStatus>("musicStatus")
                                          .Field<&MainMenuHandler::effectStatus>("effectStatus")
                                          .Field<&MainMenuHandler::RateUsAndroid>("RateUsAndroid")
                                          .Field<&MainMenuHandler::OtherAppsLink>("OtherAppsLink")
                                          .Field<&MainMenuHandler::PrivacyPolicyLink>("PrivacyPolicyLink")
                                          .Field<&MainMenuHandler::modeImages>("modeImages")
                                          .Field<&MainMenuHandler::loading>("loading")
                                          .Method<&MainMenuHandler::OnClickPlay>("OnClickPlay")
                                          .Method<&MainMenuHandler::OnClickSettings>("OnClickSettings")
                                          .Method<&MainMenuHandler::OnClickBack>("OnClickBack")
                                          .Method<&MainMenuHandler::OnClickExit>("OnClickExit")
                                          .Method<&MainMenuHandler::OnClickYes>("OnClickYes")
                                          .Method<&MainMenuHandler::OnClickNo>("OnClickNo")
                                          .Method<&MainMenuHandler::OnClickRateUs>("OnClickRateUs")
                                          .Method<&MainMenuHandler::RateUs_Yes>("RateUs_Yes")
                                          .Method<&MainMenuHandler::rateusno>("rateusno")
                                          .Method<&MainMenuHandler::OnClickMoreGames>("OnClickMoreGames")
                                          .Method<&MainMenuHandler::OnClickmoreApps>("OnClickmoreApps")
                                          .Method<&MainMenuHandler::Moregameno>("Moregameno")
                                          .Method<&MainMenuHandler::OnClickPrivacyPolicy>("OnClickPrivacyPolicy")
                                          .Method<&MainMenuHandler::PrivacyPolicy_Yes>("PrivacyPolicy_Yes")
                                          .Method<&MainMenuHandler::privacyno>("privacyno")
                                          .Method<&MainMenuHandler::ShowInterstitiasl>("ShowInterstitiasl")
                                          .Method<&MainMenuHandler::EffectsEnable>("EffectsEnable")
                                          .Method<&MainMenuHandler::MusicEnable>("MusicEnable")
                                          .Method<&MainMenuHandler::CheckVibration>("CheckVibration")
                                          .Method<&MainMenuHandler::StartAnimations>("StartAnimations")
                                          .Method<&MainMenuHandler::CloseAnimations>("CloseAnimations")
                                          .Method<&MainMenuHandler::ModeSelect>("ModeSelect");
    return type;
}

// Published in Awake, ahead of Start; if another menu wakes later, the handle points to that one
// instead.
void MainMenuHandler::Awake() { Instance = this; }

void MainMenuHandler::Start() {
    // The menu's tweens do not ask for real time with SetUpdate(true), so a time scale left at 0
    // by a stopped game would hold them still.
    if (Time::timeScale() < 1) Time::SetTimeScale(1);
    ReportMissingSharedObjects();
    Event("MainMenu:Started");
    // The menu is worked with the pointer, so a cursor locked during play has to be released here.
    TouchControls::SetCursorLocked(false);
    if (SoundManager* sounds = Sounds())
        if (AudioClipsSource* clips = Clips()) sounds->PlayBackgroundMusic(clips->MainMenuClip);
    if (AdsCalling* ads = Ads()) ads->showBanner();
    ShowSwitches();
}

// The switches start from what they switch, which outlives the menu: the sound manager and the game state.
void MainMenuHandler::ShowSwitches() {
    // Reads the handles directly instead of through Sounds() and GameState(), so this method adds
    // no warnings; with a manager absent the switches stay as content set them.
    if (SoundManager* sounds = SoundManager::Instance.Get()) {
        ShowSoundSwitch(musicStatus, MusicButtonEnable, MusicButtonDisable, sounds->MusicEnabled());
        ShowSoundSwitch(effectStatus, EffectButtonEnable, EffectButtonDisable, sounds->EffectsEnabled());
    }
    const GameManagerScript* state = GameManagerScript::instance.Get();
    if (state && VibrationButtonEnable && VibrationButtonDisable) {
        // Exactly one of the two buttons is shown: the enable button while vibration is on, the
        // disable button while it is off.
        VibrationButtonEnable->SetActive(state->VibrationStats);
        VibrationButtonDisable->SetActive(!state->VibrationStats);
    }
}

// ---- Buttons -------------------------------------------------------------------------------------

void MainMenuHandler::OnClickPlay() {
    Event("MainMenu:Clicked:StartBtn");
    Interstitial();
    // Has to be set before the loading scene runs, since that scene goes on to whatever is named
    // here.
    Constants::currentScene = scene::Gameplay;
    SceneManager::LoadScene("Loading");
    // Requested after the load: the sound manager survives the scene change, so the click still sounds.
    PlayButtonClick();
}

void MainMenuHandler::OnClickSettings() {
    Event("MainMenu:Clicked:SettingsBtn");
    // Shrinks the side buttons away while the settings open; they are brought back by
    // StartAnimations.
    CloseAnimations();
    SettingsPanel->SetActive(true);
    // Holding the component in a Handle turns a panel without a SettingsHandler into a
    // missing-reference error instead of a call through a raw null pointer.
    Handle<SettingsHandler>(SettingsPanel->GetComponent<SettingsHandler>())->OpenSettings();
    Click();
}

// Does not deactivate the panel itself, unlike the No buttons of the other panels: that would cut
// off the closing animation that CloseSettings starts.
void MainMenuHandler::OnClickBack() {
    Event("MainMenu:Clicked:SettingsClosed");
    Interstitial();
    // The panel hides itself and the side buttons grow back once its shrink has ended.
    Handle<SettingsHandler>(SettingsPanel->GetComponent<SettingsHandler>())->CloseSettings();
    Click();
}

// Opens the confirmation and nothing more; the game quits from OnClickYes, and OnClickNo puts the
// panel away.
void MainMenuHandler::OnClickExit() {
    Event("MainMenu:Clicked:GameExitBtn");
    Click();
    PopIn(ExitPanel);
}

void MainMenuHandler::OnClickYes() {
    Click();
    Application::Quit();
}

void MainMenuHandler::OnClickNo() {
    Interstitial();
    Click();
    ExitPanel->SetActive(false);
    ShowInterstitiasl();
}

void MainMenuHandler::OnClickRateUs() {
    Event("MainMenu:Clicked:RateUsBtn");
    Click();
    PopIn(rateuspanel);
}

// The address comes from content, and the panel closes whether or not OpenLink accepted it, as
// with the other two Yes buttons that open links.
void MainMenuHandler::RateUs_Yes() {
    Event("MainMenu:Opened:RateUs");
    Click();
    OpenLink(RateUsAndroid);
    rateuspanel->SetActive(false);
}

// Turns the offer down: the panel goes without a link being opened, and no analytics event is sent
// for the refusal.
void MainMenuHandler::rateusno() {
    Click();
    rateuspanel->SetActive(false);
    ShowInterstitiasl();
}

void MainMenuHandler::OnClickMoreGames() {
    Event("MainMenu:Clicked:MoreGamesBtn");
    Click();
    PopIn(Moregamepanel);
}

void MainMenuHandler::OnClickmoreApps() {
    Event("MainMenu:Opened:MoreApps");
    Click();
    OpenLink(OtherAppsLink);
    Moregamepanel->SetActive(false);
}

void MainMenuHandler::Moregameno() {
    Interstitial();
    Click();
    Moregamepanel->SetActive(false);
    ShowInterstitiasl();
}

void MainMenuHandler::OnClickPrivacyPolicy() {
    Event("MainMenu:Clicked:PrivacyPolicyBtn");
    Click();
    PopIn(privacypanel);
}

void MainMenuHandler::PrivacyPolicy_Yes() {
    Event("MainMenu:Opened:PrivacyPolicy");
    Click();
    OpenLink(PrivacyPolicyLink);
    privacypanel->SetActive(false);
}

void MainMenuHandler::privacyno() {
    Interstitial();
    Click();
    privacypanel->SetActive(false);
    ShowInterstitiasl();
}

// A public name for the private Interstitial step, registered in StaticType so that content can
// bind it; the No handlers call it too.
void MainMenuHandler::ShowInterstitiasl() { Interstitial(); }

// ---- Switches ------------------------------------------------------------------------------------

void MainMenuHandler::EffectsEnable() {
    // The click is requested before the flip, so it goes out while effects still have their old
    // setting.
    Click();
    FlipSoundSwitch(effectStatus, EffectButtonEnable, EffectButtonDisable, SoundSwitch::Effects, Sounds());
}

void MainMenuHandler::MusicEnable() {
    Click();
    // The member flag, the two buttons and the sound manager are handed over together so they
    // change as one. Without a manager the last argument is null, and Sounds() has seen to the
    // warning.
    FlipSoundSwitch(musicStatus, MusicButtonEnable, MusicButtonDisable, SoundSwitch::Music, Sounds());
}

void MainMenuHandler::CheckVibration() {
    GameManagerScript* state = GameState();
    // Leaves before the buttons are touched, so they cannot show a setting that was stored
    // nowhere.
    if (state == nullptr) return;
    // The flag lives in the game state, not in the menu, so the choice outlasts this scene. If it
    // was on, it goes false, the disable button appears and the enable button hides; a second
    // press reverses all three.
    if (state->VibrationStats) {
        state->VibrationStats = false;
        VibrationButtonDisable->SetActive(true);
        VibrationButtonEnable->SetActive(false);
    } else {
        Log::Message("False");
        state->VibrationStats = true;
        VibrationButtonDisable->SetActive(false);
        VibrationButtonEnable->SetActive(true);
    }
}

// ---- Side buttons --------------------------------------------------------------------------------

void MainMenuHandler::StartAnimations() { ScaleSideButtons(1); }

// The counterpart of StartAnimations: scale 0 makes the buttons vanish without deactivating their
// objects, so they can be grown back by the same tween.
void MainMenuHandler::CloseAnimations() { ScaleSideButtons(0); }

// Starts five tweens that run side by side for 0.7 seconds, towards 1 to show and 0 to hide. The
// list holds pointers so the members are not copied, and each button must be assigned in content
// because it is dereferenced unchecked.
void MainMenuHandler::ScaleSideButtons(float end) {
    for (const SceneObject* button : {&SettingsBtn, &RateUsBtn, &MoreAppsBtn, &PrivacyPolicyBtn, &ExitBtn})
        Tweens::Scale((*button)->transform(), end, 0.7f);
}

// ---- Mode images ---------------------------------------------------------------------------------

void MainMenuHandler::ModeSelect(int m) {
    Time::SetTimeScale(1);
    Log::Message("mode");
    // The index comes from the button's content; one past the lists is refused rather than read.
    if (m < 0 || m >= static_cast<int>(loading.size()) || m >= static_cast<int>(modeImages.size())) {
        // The shorter list decides: with three mode images but two fills, index 2 ends here
        // although its image exists.
        Log::Warning("MainMenuHandler.ModeSelect: there is no mode image " + std::to_string(m));
        return;
    }
    Handle<Image> fill = loading[static_cast<std::size_t>(m)];
    fill->gameObject().SetActive(true);
    // Doubles as the guard against a second routine on the same bar. After the first step the bar
    // stands at 0.05, so another press starts nothing; a bar that is already full is not run again
    // either.
    if (fill->fillAmount() < 0.01f) {
        // Clears a remainder below 0.01, so the steps start from exactly 0.
        fill->SetFillAmount(0);
        StartRoutine(imageFill(fill, m));
    }
    // Requested on each accepted press, also when the bar was already filling and no routine was
    // started.
    Interstitial();
}

// Both parameters are taken by value because the routine outlives the call that starts it: its
// frame keeps its own copies across the waits, where a reference to ModeSelect's local handle
// would dangle.
Routine MainMenuHandler::imageFill(Handle<Image> image, int m) {
    Log::Message(TextFormat::Float(image->fillAmount()));
    while (image->fillAmount() != 1.0f) {
        // From empty it takes about twenty steps of 0.05, with 0.05 seconds between them, so a bar
        // fills in roughly one second.
        image->SetFillAmount(image->fillAmount() + 0.05f);
        co_await WaitSeconds(0.05);
    }
    if (m == 0) Interstitial();
    ModeImage(m)->SetActive(false);
    if (m == 0) Interstitial();
    // Image 2 ends the chain. It is shown again, having just been hidden, so that it stays in view
    // until the loading scene replaces the menu.
    if (m == 2) {
        Interstitial();
        ModeImage(2)->SetActive(true);
        // The loading scene goes on to whatever Constants.currentScene names now.
        SceneManager::LoadScene("Loading");
        // Without this return the code below would ask for image and fill 3.
        co_return;
    }
    // Emptied so that ModeSelect finds the next bar below 0.01 and agrees to start it. After m =
    // 0, image 0 is hidden, fill 1 is emptied and image 1 is shown, ready for its own press.
    ModeFill(m + 1)->SetFillAmount(0);
    ModeImage(m + 1)->SetActive(true);
}

// A mode image or fill past the end of its list reads as absent, so using it is a logged missing reference.
SceneObject MainMenuHandler::ModeImage(int index) const {
    // The sign is tested first, so the cast to size_t never sees a negative index; with three
    // images 0 to 2 are found, while -1 and 3 give an empty SceneObject.
    return index >= 0 && index < static_cast<int>(modeImages.size()) ? modeImages[static_cast<std::size_t>(index)]
                                                                       : SceneObject();
}

// Checks against its own list, since loading and modeImages are filled separately in content and
// may differ in length.
Handle<Image> MainMenuHandler::ModeFill(int index) const {
    return index >= 0 && index < static_cast<int>(loading.size()) ? loading[static_cast<std::size_t>(index)]
                                                                    : Handle<Image>();
}

// ---- Common steps --------------------------------------------------------------------------------

void MainMenuHandler::Event(const char* eventName) {
    if (AnalyticsAdsManager* analytics = Analytics()) analytics->SendDesignEvent(eventName);
}

// Both the manager that plays and the source that holds the clip are needed; if either is absent
// the press is silent but the handler carries on.
void MainMenuHandler::Click() {
    if (SoundManager* sounds = Sounds())
        if (AudioClipsSource* clips = Clips()) sounds->PlayEffect(clips->GenericButtonClip);
}

void MainMenuHandler::PlayButtonClick() {
    if (SoundManager* sounds = Sounds())
        if (AudioClipsSource* clips = Clips()) sounds->PlayEffect(clips->PlayButtonClick);
}

void MainMenuHandler::Interstitial() {
    if (AdsCalling* ads = Ads()) ads->ShowadmobInterstitial();
}

// Activated first so that the growth can be seen. The tween starts from the panel's current scale,
// so there is a visible pop only if the panel is smaller than full size at that moment.
void MainMenuHandler::PopIn(const SceneObject& panel) {
    panel->SetActive(true);
    Tweens::Scale(panel->transform(), 1, 0.2f);
}

// Links are content: Application::OpenURL opens only web and store addresses and warns about the rest.
void MainMenuHandler::OpenLink(const std::string& link) { Application::OpenURL(link); }

// Content that forgot a shared object gets one warning naming it; the steps that need it are skipped
// and the rest of the menu keeps working.
bool MainMenuHandler::Present(bool present, unsigned bit, const char* name) {
    if (present) return true;
    // Each shared object owns one bit. With ads (bit 1, mask 2) and sounds (bit 2, mask 4) both
    // missing, warned_ becomes 6 and later calls for either stay quiet.
    if ((warned_ & (1u << bit)) == 0) {
        // The OR is computed in a wider type, hence the cast back. Eight bits allow numbers 0 to
        // 7, of which the accessors use 0 to 4. Bits are not cleared again, so an object that
        // returns and goes missing once more is not reported twice.
        warned_ = static_cast<std::uint8_t>(warned_ | (1u << bit));
        Log::Warning(std::string("MainMenuHandler: no ") + name + " is loaded; the menu steps that use it are skipped");
    }
    return false;
}

// Told at once, so content learns of a forgotten object before the button that needs it is pressed.
void MainMenuHandler::ReportMissingSharedObjects() {
    // The results are dropped on purpose: these calls are made for the warning that each accessor
    // gives when its object is absent.
    Analytics();
    Ads();
    Sounds();
    Clips();
    GameState();
}

// The handle is read anew on each call and nothing is cached, so a manager that appears later is
// picked up. A new accessor needs a bit number of its own, or its warning would be swallowed by
// the one sharing it.
AnalyticsAdsManager* MainMenuHandler::Analytics() {
    return Present(bool(AnalyticsAdsManager::instance), 0, "AnalyticsAdsManager") ? AnalyticsAdsManager::instance.Get()
                                                                                    : nullptr;
}

AdsCalling* MainMenuHandler::Ads() {
    return Present(bool(AdsCalling::instance), 1, "AdsCalling") ? AdsCalling::instance.Get() : nullptr;
}

SoundManager* MainMenuHandler::Sounds() {
    return Present(bool(SoundManager::Instance), 2, "SoundManager") ? SoundManager::Instance.Get() : nullptr;
}

AudioClipsSource* MainMenuHandler::Clips() {
    return Present(bool(AudioClipsSource::Instance), 3, "AudioClipsSource") ? AudioClipsSource::Instance.Get()
                                                                              : nullptr;
}

// Callers must test the result, as CheckVibration does, because null is the normal answer when no
// game state is loaded.
GameManagerScript* MainMenuHandler::GameState() {
    return Present(bool(GameManagerScript::instance), 4, "GameManagerScript") ? GameManagerScript::instance.Get()
                                                                                : nullptr;
}
