// One minute of the sound, ad and analytics traffic of the menus and levels: a button click every
// second, a level's banner, interstitial and progression every ten seconds, on the simulated ad
// network and the in-memory analytics store.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/AdsCalling.h"
#include "ads/GoogleAdController.h"
#include "ads/MyPkgManager.h"
#include "analytics/AnalyticsAdsManager.h"
#include "engine/adnet/AdNetwork.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "frontend/SoundManager.h"

namespace {
// The clip holds its data through a shared pointer, so the samples stay alive as long as some clip
// refers to them.
AudioClip Click() {
    auto data = std::make_shared<AudioClipData>();
    data->name = "click";
    data->samples.resize(4410);
    return AudioClip(data);
}

void BM_OneMinuteOfSoundAndAdTraffic(benchmark::State& state) {
    // One clip serves the whole benchmark and is built before the loop, so its allocation is not
    // part of the measured time.
    const AudioClip click = Click();
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Each iteration gets a new engine with new components; building them and running the
        // first frame stay outside the measured time.
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(EngineOptions{});
        engine->AddSystem(std::make_unique<AdNetwork>(*engine, AdNetworkRules::Defaults()));
        InstallAnalytics(*engine);
        AudioSystem::Of(*engine);
        GameObject& persistent = engine->CreateObject("Persistent");
        SoundManager& sound = persistent.AddComponent<SoundManager>();
        AnalyticsAdsManager& analytics = persistent.AddComponent<AnalyticsAdsManager>();
        Orvane_Studios::MyPkgManager& facade = persistent.AddComponent<Orvane_Studios::MyPkgManager>();
        persistent.AddComponent<Orvane_Studios::GoogleAdController>();
        AdsCalling& calling = engine->CreateObject("Ads calling").AddComponent<AdsCalling>();
        // The network was added to this engine above, so the lookup has one to find.
        AdNetwork& network = *engine->GetSystem<AdNetwork>();
        engine->RunFrames(1);  // start steps: the facade finds the controller
        state.ResumeTiming();

        for (int second = 0; second < 60; ++second) {
            sound.PlayEffect(click);
            // True at seconds 0, 10, 20, 30, 40 and 50, so the level names run from "0" to "5".
            if (second % 10 == 0) {
                calling.showBanner();
                calling.ShowadmobInterstitial();
                facade.levelstrt(std::to_string(second / 10));
                analytics.SendDesignEvent("Gameplay:Started");
            }
            // True at seconds 2, 12 and so on up to 52: the close comes 120 frames after the
            // interstitial request, and 480 frames pass before the next one.
            if (second % 10 == 2) network.CloseFullScreenAd();
            engine->RunFrames(60);
        }
        frames += 60 * 60;
    }
    // Rate and invert together give measured seconds divided by frames, so lower is better: 10
    // iterations cover 36000 frames, and 0.36 s for them reads as 10 microseconds per frame.
    state.counters["frame"] = benchmark::Counter(static_cast<double>(frames),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OneMinuteOfSoundAndAdTraffic)->Unit(benchmark::kMillisecond);
}  // namespace
