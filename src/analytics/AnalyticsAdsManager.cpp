/*
 * Keeps one analytics object alive across scene loads, starts the SDK from it and passes design
 * events on. Awake settles which copy lives, and Start relies on its verdict, so a duplicate never
 * initialises the SDK from there. Separately, PopulateAll checks the keys and then writes them
 * into the SDK's settings for the chosen platform.
 */
#include "analytics/AnalyticsAdsManager.h"

#include <cstdlib>
#include <string_view>

#include "platform/AnalyticsSdk.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
// The SDK's own setting for a secret key that content leaves out; the SDK reads it at initialisation.
constexpr const char* kSecretKeySetting = "ESCAPE_ANALYTICS_SECRET_KEY";

// A variable that is set but empty counts as absent, the same as one that is not set.
bool SecretKeySettingPresent() {
    const char* value = std::getenv(kSecretKeySetting);
    return value != nullptr && *value != '\0';
}

}  // namespace

const ComponentType& AnalyticsAdsManager::StaticType() {
    static const ComponentType type =
        ComponentType::Of<AnalyticsAdsManager>("AnalyticsAdsManager")
            .Field<&AnalyticsAdsManager::PlatformType>("PlatformType")
            .Field<&AnalyticsAdsManager::GameAnalyticsIntegrated>("GameAnalyticsIntegrated")
            .Field<&AnalyticsAdsManager::GAGameKey>("GAGameKey")
            .Field<&AnalyticsAdsManager::GASecretKey>("GASecretKey")
            .Field<&AnalyticsAdsManager::GameAnalyticsManager>("GameAnalyticsManager")
            .Field<&AnalyticsAdsManager::SubscribeIRLDImressions>("SubscribeIRLDImressions")
            .Method<&AnalyticsAdsManager::SendDesignEvent>("SendDesignEvent")
            .Method<&AnalyticsAdsManager::InitializeGameAnalytics>("InitializeGameAnalytics")
            .Method<&AnalyticsAdsManager::CheckNullValues>("CheckNullValues")
            .Method<&AnalyticsAdsManager::PopulateAll>("PopulateAll")
            .Method<&AnalyticsAdsManager::PopulateGameAnalytics>("PopulateGameAnalytics")
            .Method<&AnalyticsAdsManager::OnHideUnity>("OnHideUnity");
    return type;
}

void AnalyticsAdsManager::Awake() {
    if (instance && instance.Get() != this) {
        // The whole later copy goes, at once, before it can send anything.
        duplicate_ = true;
        // The flag is set before the destroy call, so that Start does nothing if it still runs on
        // this copy.
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void AnalyticsAdsManager::Start() {
    // The flag is set even when integration is off, so `initialized()` tells that Start has run,
    // not that the SDK was started.
    if (duplicate_ || isInitialized) return;
    if (GameAnalyticsIntegrated) Analytics::Get().Initialize();
    isInitialized = true;
}

void AnalyticsAdsManager::SendDesignEvent(std::string eventName) {
    if (!eventName.empty()) Analytics::Get().NewDesignEvent(eventName);
}

void AnalyticsAdsManager::InitializeGameAnalytics() {
    if (GameAnalyticsIntegrated) Analytics::Get().Initialize();
}

// True means nothing required is missing. With integration off no key is needed; with it on, a
// game key alone passes only if the environment supplies the secret, and an empty game key fails
// either way.
bool AnalyticsAdsManager::CheckNullValues() {
    if (!GameAnalyticsIntegrated) return true;
    return !GAGameKey.empty() && (!GASecretKey.empty() || SecretKeySettingPresent());
}

void AnalyticsAdsManager::PopulateAll() {
    // With integration off the check passes and the populate step returns early, so neither the
    // error nor any settings change results.
    if (CheckNullValues()) PopulateGameAnalytics();
    else Log::Error("Please check if the required values are filled properly and try again!");
}

void AnalyticsAdsManager::PopulateGameAnalytics() {
    if (!GameAnalyticsIntegrated) return;
    AnalyticsSettings& settings = Analytics::Settings();
    // Clearing comes first so that the platform added below lands at index 0, the index that the
    // key, secret and build updates use. Without it, a second call would update an older entry.
    settings.ClearPlatforms();
    if (GameObject::Find("GameAnalytics") == nullptr) Log::Message("Game Analytics prefab placed in the scene!");
    if (PlatformType == Platform::Android || PlatformType == Platform::iOS) {
        settings.AddPlatform(PlatformType == Platform::Android ? AnalyticsPlatform::Android : AnalyticsPlatform::IPhone);
        settings.UpdateGameKey(0, GAGameKey);
        // Left empty, the SDK fills the secret in from its own setting: the game never handles it.
        settings.UpdateSecretKey(0, GASecretKey);
        settings.UpdateBuild(0, Application::version());
    }
    Log::Message("Game Analytics settings updated!");
}

// A time scale of 0 halts scaled game time while the game is hidden; showing it again sets 1,
// whatever scale was in force before.
void AnalyticsAdsManager::OnHideUnity(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }
