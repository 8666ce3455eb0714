#pragma once
// The analytics object: sets the analytics SDK up from its keys, forwards the game's design events,
// and survives scene loads as the one live instance every sender reaches.
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/ComponentType.h"

// The platform whose keys go into the SDK's settings.
enum class Platform { Android = 0, iOS = 1 };

template <>
struct EnumNames<Platform> {
    static const std::vector<const char*>* Get() {
        static const std::vector<const char*> names{"Android", "iOS"};
        return &names;
    }
};

class AnalyticsAdsManager : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    static const ComponentType& StaticType();

    static inline Handle<AnalyticsAdsManager> instance;

    Platform PlatformType = Platform::Android;
    bool GameAnalyticsIntegrated = false;
    std::string GAGameKey;
    // A secret: never logged, shown or written out by the game. Left empty, the SDK's own secret-key
    // setting is used instead, so the key need not sit in scene content.
    std::string GASecretKey;
    // Carried for scene content; no operation reads them.
    SceneObject GameAnalyticsManager;
    bool SubscribeIRLDImressions = false;

    void Awake() override;
    void Start() override;

    void SendDesignEvent(std::string eventName);
    void InitializeGameAnalytics();
    bool CheckNullValues();
    void PopulateAll();
    void PopulateGameAnalytics();

    bool initialized() const { return isInitialized; }

private:
    void OnHideUnity(bool isGameShown);

    bool isInitialized = false;
    bool duplicate_ = false;
};
