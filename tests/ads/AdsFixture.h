#pragma once
// A headless engine with the simulated ad network, its trace captured, and the persistent ad object
// (facade and controller) the whole game provides from its first scene on.
#include <string>
#include <vector>

#include "ads/GoogleAdController.h"
#include "ads/MyPkgManager.h"
#include "engine/adnet/AdNetwork.h"
#include "engine/services/ResourceLibrary.h"
#include "support/EngineFixture.h"

class AdsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Install(AdNetworkRules::Defaults());
    }

    void Install(AdNetworkRules rules) {
        // A content folder of the test's own: the units are the ones each test sets, not the shipped "AdEditor".
        engine->AddSystem(std::make_unique<ResourceLibrary>(content.path()));
        network = &engine->AddSystem(std::make_unique<AdNetwork>(*engine, std::move(rules)));
        network->traceListeners.push_back([this](const AdTraceEntry& entry) { trace.push_back(entry); });
    }

    // The persistent ad object with units named after their tier ("banner1", "rect2", ...), its
    // fields set before it comes alive, as scene content sets them.
    void MakeAdObject(bool giveRewardAfterAd = false, bool presetTestAds = false) {
        GameObject& object = Object("Ads", nullptr, false);
        facade = &Add<Orvane_Studios::MyPkgManager>(object);
        facade->GiveReward_AfterAd = giveRewardAfterAd;
        controller = &Add<Orvane_Studios::GoogleAdController>(object);
        controller->bannerId1 = "banner1";
        controller->bannerId2 = "banner2";
        controller->bannerId3 = "banner3";
        controller->rectId1 = "rect1";
        controller->rectId2 = "rect2";
        controller->rectId3 = "rect3";
        controller->intersitialId1 = "inter1";
        controller->intersitialId2 = "inter2";
        controller->intersitialId3 = "inter3";
        controller->rewardedId = "rewarded";
        controller->enableTestAds = presetTestAds;
        object.SetActive(true);
    }

    // Runs the start-up: initialisation, the first requests and their loads.
    void StartUp() {
        MakeAdObject();
        RunSeconds(2);
    }

    // Trace entries of one action ("request", "show", ...) for one unit, from `from` on.
    std::vector<AdTraceEntry> Traced(const std::string& action, const std::string& unit, std::size_t from = 0) const {
        std::vector<AdTraceEntry> out;
        for (std::size_t i = from; i < trace.size(); ++i)
            if (trace[i].action == action && trace[i].unit == unit) out.push_back(trace[i]);
        return out;
    }
    std::vector<std::string> VisibleUnits() const {
        std::vector<std::string> out;
        for (const BannerView* view : network->visibleBanners()) out.push_back(view->adUnitId());
        return out;
    }

    TempDir content;
    AdNetwork* network = nullptr;
    std::vector<AdTraceEntry> trace;
    Orvane_Studios::MyPkgManager* facade = nullptr;
    Orvane_Studios::GoogleAdController* controller = nullptr;
};
