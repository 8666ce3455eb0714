/*
 * Connects the public ad interfaces to one shared base, SimulatedAd, so that the network can
 * handle every kind of ad alike. Calls from the game, such as LoadAd, Show and Destroy, go through
 * the base's protected helpers, while results come back through the virtual Raise methods, which
 * each kind maps to the events of its own interface. The state flags are public and shared: the
 * network keeps its bookkeeping in them, and IsLoaded and visible() are computed from them on each
 * call.
 */
#pragma once
// The ad objects the simulated network hands out. Each forwards its operations to the network and
// lets the network raise its events; they outlive the network harmlessly (operations do nothing).
#include <memory>
#include <string>

#include "engine/adnet/AdNetworkRules.h"
#include "platform/AdSdkFormats.h"

class AdNetwork;

// What the network keeps about any ad object.
class SimulatedAd {
public:
    // The weak pointer refers to a shared cell holding the network's address, not to the network
    // itself, so the network need not be owned by a shared_ptr. An empty one makes an ad that
    // belongs to no network.
    SimulatedAd(std::weak_ptr<AdNetwork*> network, AdFormat format, std::string unit, int id)
        : network_(std::move(network)), format_(format), unit_(std::move(unit)), id_(id) {}
    virtual ~SimulatedAd() = default;

    AdFormat format() const { return format_; }
    const std::string& unit() const { return unit_; }
    int id() const { return id_; }

    // The network's bookkeeping.
    bool loaded = false;
    bool shownSinceLoad = false;
    bool destroyed = false;
    bool testAd = false;
    bool rewardEarned = false;
    double loadedAt = 0;
    unsigned generation = 0;
    // Set by the network when it makes the object; the network only ever holds weak references.
    std::weak_ptr<SimulatedAd> self;

    // These do nothing by default, so the network can raise any event on any ad. An interstitial,
    // for example, has no reward event and ignores RaiseReward.
    virtual void RaiseLoaded() {}
    virtual void RaiseLoadFailed(const AdError&) {}
    virtual void RaiseOpened() {}
    virtual void RaiseClosed() {}
    virtual void RaiseShowFailed(const AdError&) {}
    virtual void RaiseReward(const AdReward&) {}
    virtual void RaisePaid(const AdValue&) {}

protected:
    AdNetwork* network() const;
    std::shared_ptr<SimulatedAd> Self();
    void ShowFullScreen();
    void DestroyAd();
    void Load();

private:
    std::weak_ptr<AdNetwork*> network_;
    AdFormat format_;
    std::string unit_;
    int id_;
};

// Inherits the interface the game sees and the base the network works with. The ad unit id is
// stored once, in the base, and adUnitId() passes it on.
class SimulatedBannerView final : public BannerView, public SimulatedAd {
public:
    SimulatedBannerView(std::weak_ptr<AdNetwork*> network, std::string unit, int id, AdSize size, AdPosition position)
        : SimulatedAd(std::move(network), AdFormat::Banner, std::move(unit), id), size_(size), position_(position) {}
    const std::string& adUnitId() const override { return unit(); }
    bool IsLoaded() const override { return loaded && !destroyed; }
    // The request's contents are not used; only the fact that a load was asked for goes on. The
    // full-screen ads do the same.
    void LoadAd(const AdRequest&) override { Load(); }
    void Show() override;
    void Hide() override;
    void Destroy() override { DestroyAd(); }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    // `hidden` starts false, so a banner counts as visible as soon as it is loaded, without a call
    // to Show. A destroyed banner is never visible, whatever the other flags say.
    bool visible() const override { return loaded && !hidden && !destroyed; }

    bool hidden = false;
    void RaiseLoaded() override { OnAdLoaded.Raise(); }
    void RaiseLoadFailed(const AdError& error) override { OnAdFailedToLoad.Raise(error); }
    void RaiseOpened() override { OnAdOpening.Raise(); }

private:
    AdSize size_;
    AdPosition position_;
};

// Interstitial and rewarded ads share their operations and events; `Format` names which it is.
template <class Interface, AdFormat Format>
class SimulatedFullScreenAd : public Interface, public SimulatedAd {
public:
    // The format comes from the template argument, so it cannot disagree with the interface the
    // class implements.
    SimulatedFullScreenAd(std::weak_ptr<AdNetwork*> network, std::string unit, int id)
        : SimulatedAd(std::move(network), Format, std::move(unit), id) {}
    const std::string& adUnitId() const override { return unit(); }
    bool IsLoaded() const override { return loaded && !destroyed; }
    void LoadAd(const AdRequest&) override { Load(); }
    void Show() override { ShowFullScreen(); }
    void Destroy() override { DestroyAd(); }

    // The `this->` is required here: the events are members of a base that depends on a template
    // parameter, and a plain name would not be looked up there.
    void RaiseLoaded() override { this->OnAdLoaded.Raise(); }
    void RaiseLoadFailed(const AdError& error) override { this->OnAdFailedToLoad.Raise(error); }
    void RaiseOpened() override { this->OnAdOpening.Raise(); }
    void RaiseClosed() override { this->OnAdClosed.Raise(); }
    void RaiseShowFailed(const AdError& error) override { this->OnAdFailedToShow.Raise(error); }
};

using SimulatedInterstitialAd = SimulatedFullScreenAd<InterstitialAd, AdFormat::Interstitial>;

class SimulatedRewardedAd final : public SimulatedFullScreenAd<RewardedAd, AdFormat::Rewarded> {
public:
    using SimulatedFullScreenAd::SimulatedFullScreenAd;
    // Adds the one event an interstitial lacks. The base is a concrete type here, so the event's
    // name is found without `this->`.
    void RaiseReward(const AdReward& reward) override { OnUserEarnedReward.Raise(reward); }
};

// Has no LoadAd, and leaves RaiseLoaded and RaiseLoadFailed as the empty defaults, so the outcome
// of a load is not announced through this object's events.
class SimulatedAppOpenAd final : public AppOpenAd, public SimulatedAd {
public:
    SimulatedAppOpenAd(std::weak_ptr<AdNetwork*> network, std::string unit, int id)
        : SimulatedAd(std::move(network), AdFormat::AppOpen, std::move(unit), id) {}
    const std::string& adUnitId() const override { return unit(); }
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override { ShowFullScreen(); }
    void Destroy() override { DestroyAd(); }

    // Presentation raises presented, then the impression, then the paid event.
    void RaiseOpened() override {
        OnAdPresented.Raise();
        OnAdImpressionRecorded.Raise();
    }
    // RaiseOpened does not raise this one, since the amount is needed; the network has to call it
    // after RaiseOpened for the order above to hold.
    void RaisePaid(const AdValue& value) override { OnAdPaid.Raise(value); }
    void RaiseClosed() override { OnAdDismissed.Raise(); }
    void RaiseShowFailed(const AdError& error) override { OnAdFailedToPresent.Raise(error); }
};
