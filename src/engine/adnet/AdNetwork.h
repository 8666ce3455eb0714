#pragma once
// The simulated ad network behind AdSdk::Get(): requests load after a latency and fill or fail by the
// rules; results and every other event are raised on the main thread at the start of a frame. A
// full-screen ad stays up (and the game is told it is paused) until the player or the headless
// driver closes it. Everything observable goes to the trace listeners.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/adnet/AdNetworkRules.h"
#include "engine/adnet/AdTrace.h"
#include "engine/adnet/SimulatedAds.h"
#include "engine/loop/EngineSystem.h"
#include "platform/AdSdk.h"

class Engine;

class AdNetwork final : public EngineSystem, public AdService {
public:
    explicit AdNetwork(Engine& engine, AdNetworkRules rules = AdNetworkRules::Defaults());
    ~AdNetwork() override;

    // ---- AdService -----------------------------------------------------------------------------
    void Initialize(std::function<void(const AdInitializationStatus&)> done) override;
    void RunOnMainThread(std::function<void()> action) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    void LoadAppOpenAd(const std::string& adUnitId, AdOrientation orientation, const AdRequest& request,
                       AppOpenLoaded done) override;

    // ---- The player and the headless driver --------------------------------------------------
    // Closes the full-screen ad on screen; false when there is none.
    bool CloseFullScreenAd();
    // Earns the reward of the rewarded ad on screen now (at most once per show); false otherwise.
    bool EarnReward();
    // The player taps the visible banner views of `unit`; returns how many were opened.
    int OpenBanner(std::string_view unit);
    // Every later load of `unit` fails (with `message`, or the no-fill message) or fills, until cleared.
    void MakeUnitFail(const std::string& unit, const std::string& message = {});
    void MakeUnitFill(const std::string& unit);
    void ClearUnitOverride(const std::string& unit);
    // The full-screen ad on screen, if any.
    const AdObject* showingFullScreen() const;
    std::vector<const BannerView*> visibleBanners() const;
    // The same into `out`, reusing its storage: for callers that ask every frame.
    void CollectVisibleBanners(std::vector<const BannerView*>& out) const;

    std::vector<std::function<void(const AdTraceEntry&)>> traceListeners;
    const AdNetworkRules& rules() const { return rules_; }

    // ---- Frame ---------------------------------------------------------------------------------
    void OnInput(Engine& engine) override;

    // ---- Used by the ad objects ----------------------------------------------------------------
    void RequestLoad(const std::shared_ptr<SimulatedAd>& ad);
    void Show(const std::shared_ptr<SimulatedAd>& ad);
    void Destroy(SimulatedAd& ad);
    void Trace(std::string action, const SimulatedAd& ad, std::string detail = {});

private:
    struct Pending {
        double due;
        std::uint64_t sequence;
        std::function<void()> fire;
    };
    struct Outcome {
        bool filled;
        bool testAd;
        std::string message;
    };
    struct Event {
        const char* what;
        std::function<void()> raise;
    };
    struct UnitOverride {
        bool fill;
        std::string message;
    };

    template <class T>
    std::shared_ptr<T> Register(std::shared_ptr<T> ad);
    void After(double seconds, std::function<void()> fire);
    void Queue(const char* what, std::function<void()> raise);
    // Raised on `ad` unless it has been destroyed by then.
    void QueueFor(const std::shared_ptr<SimulatedAd>& ad, const char* what, std::function<void(SimulatedAd&)> raise);
    Outcome Decide(AdFormat format, const std::string& unit);
    double LatencyFor(AdFormat format, const std::string& unit) const;
    bool Offline() const;
    bool Draw(double rate);
    void FinishLoad(const std::shared_ptr<SimulatedAd>& ad, unsigned generation, Outcome outcome, bool offlineAtRequest);
    void FinishAppOpenLoad(const std::shared_ptr<SimulatedAd>& ad, Outcome outcome, bool offlineAtRequest,
                           const AppOpenLoaded& done);
    Outcome Settle(Outcome outcome, bool offlineAtRequest) const;
    void FailShow(const std::shared_ptr<SimulatedAd>& ad, const std::string& message);
    void QueueReward(const std::shared_ptr<SimulatedAd>& ad);
    void Trace(std::string action, AdFormat format, const std::string& unit, std::string detail);

    Engine& engine_;
    AdNetworkRules rules_;
    std::shared_ptr<AdNetwork*> link_;
    std::vector<Pending> pending_;
    std::vector<Event> queued_;
    std::vector<Event> running_;
    std::vector<Pending> due_;
    std::vector<std::weak_ptr<SimulatedAd>> banners_;
    std::map<std::string, UnitOverride, std::less<>> overrides_;
    std::shared_ptr<SimulatedAd> showing_;
    std::uint64_t nextSequence_ = 0;
    int nextId_ = 1;
};

// Adds the network to the engine with the rules of `rulesPath` (the content's rules by default).
AdNetwork& InstallAdNetwork(Engine& engine, const std::string& rulesPath = DefaultAdNetworkRulesPath());
