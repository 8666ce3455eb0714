// AdSdk::Get(): the running engine's ad network, or a null service when there is none.
#include "engine/adnet/AdNetwork.h"
#include "engine/loop/Engine.h"

namespace {
// Ads it makes are tied to no network: they load nothing and raise nothing.
class NullAdService final : public AdService {
public:
    void Initialize(std::function<void(const AdInitializationStatus&)>) override {}
    void RunOnMainThread(std::function<void()>) override {}
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition position) override {
        return Tie(std::make_shared<SimulatedBannerView>(std::weak_ptr<AdNetwork*>(), unit, 0, size, position));
    }
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unit) override {
        return Tie(std::make_shared<SimulatedInterstitialAd>(std::weak_ptr<AdNetwork*>(), unit, 0));
    }
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& unit) override {
        return Tie(std::make_shared<SimulatedRewardedAd>(std::weak_ptr<AdNetwork*>(), unit, 0));
    }
    void LoadAppOpenAd(const std::string&, AdOrientation, const AdRequest&, AppOpenLoaded) override {}

private:
    template <class T>
    static std::shared_ptr<T> Tie(std::shared_ptr<T> ad) {
        ad->self = ad;
        return ad;
    }
};
}  // namespace

namespace AdSdk {
AdService& Get() {
    static NullAdService none;
    Engine* engine = Engine::Current();
    AdNetwork* network = engine ? engine->GetSystem<AdNetwork>() : nullptr;
    return network ? static_cast<AdService&>(*network) : static_cast<AdService&>(none);
}
}  // namespace AdSdk
