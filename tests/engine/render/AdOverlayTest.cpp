// Ads as the player meets them on the desktop: a full-screen ad takes every click but its close
// button's, a rewarded one only after its countdown; banners sit where they were placed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/adnet/AdNetwork.h"
#include "engine/input/DesktopInput.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace {
// Runs the ad network and desktop input on a headless engine, with one button under the whole
// screen to count the clicks that get past an ad.
class AdOverlayTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AdNetworkRules rules = AdNetworkRules::Defaults();
        rules.formats = {{{0.1, 1.0}, {0.1, 1.0}, {0.1, 1.0}, {0.1, 1.0}}};
        network = &engine->AddSystem(std::make_unique<AdNetwork>(*engine, std::move(rules)));
        // The fixed window size equals the canvas's reference resolution, so canvas units and
        // window pixels have the same scale.
        input = &engine->AddSystem(std::make_unique<DesktopInput>([](int& w, int& h) { w = 1280, h = 720; }, nullptr));
        GameObject& canvas = Object("Canvas");
        Add<Canvas>(canvas).referenceResolution = {1280, 720, 0};
        GameObject& whole = Object("Behind", &canvas);
        Add<RectTransform>(whole).sizeDelta = {1280, 720, 0};
        Add<Image>(whole);
        Add<Button>(whole).onClick.AddListener(Delegate<void()>(pressBehind));
    }
    // Press and release happen at the same spot, which makes a complete click.
    void Click(float x, float y) {
        SDL_Event event{};
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(x);
        event.button.y = static_cast<int>(y);
        event.type = SDL_MOUSEBUTTONDOWN;
        input->Handle(*engine, event);
        event.type = SDL_MOUSEBUTTONUP;
        input->Handle(*engine, event);
    }
    void ClickClose() {
        // Asks the overlay where its button is, so the tests follow a change of layout.
        const ScreenRect close = AdOverlay::CloseButton(1280, 720);
        Click(close.x + close.w / 2, close.y + close.h / 2);
    }
    // Loads the ad, gives it half a second to arrive and then shows it. A failed ASSERT leaves
    // only this helper, not the test that called it.
    template <class Ad>
    void ShowLoaded(const std::shared_ptr<Ad>& ad) {
        ad->LoadAd({});
        RunSeconds(0.5);
        ad->Show();
        Step(2);
        ASSERT_NE(network->showingFullScreen(), nullptr);
    }

    AdNetwork* network = nullptr;
    DesktopInput* input = nullptr;
    int behind = 0;
    // Counts through a pointer, so a copy of it still adds to the fixture's number.
    struct Counter {
        int* count;
        void operator()() const { ++*count; }
    } pressBehind{&behind};
};

TEST_F(AdOverlayTest, AFullScreenAdTakesEveryClickButItsClose) {
    Click(640, 360);
    // Shows that the button below does react; without this the unchanged counts later would prove
    // nothing.
    ASSERT_EQ(behind, 1) << "with no ad up the click reaches the game";
    ShowLoaded(network->CreateInterstitialAd("i"));
    Click(640, 360);
    EXPECT_EQ(behind, 1) << "the ad covers the game";
    EXPECT_NE(network->showingFullScreen(), nullptr);
    // The close button also lies over the Behind button, so a click that fell through would raise
    // the count.
    ClickClose();
    EXPECT_EQ(network->showingFullScreen(), nullptr);
    EXPECT_EQ(behind, 1) << "closing the ad presses nothing below it";
}

TEST_F(AdOverlayTest, ARewardedAdClosesOnlyAfterItsCountdown) {
    ShowLoaded(network->CreateRewardedAd("r"));
    ClickClose();
    EXPECT_NE(network->showingFullScreen(), nullptr) << "the close button is not there yet";
    // Some frames have already passed since the ad was shown, so the full countdown is over by the
    // end of this run.
    RunSeconds(AdOverlay::kRewardedCountdown);
    ClickClose();
    EXPECT_EQ(network->showingFullScreen(), nullptr);
}
}  // namespace
