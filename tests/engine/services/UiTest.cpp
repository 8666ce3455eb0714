// UI elements without drawing: fill clamping, text markup, button listener order and refusals.
#include <cmath>
#include <limits>

#include "support/EngineFixture.h"

#include "platform/UI.h"

namespace {
// OnPlay is called through the method table with no arguments, so it reports through this pointer.
// It is dereferenced without a check: set it before any press that reaches OnPlay.
std::vector<std::string>* g_heard = nullptr;

class Handler : public Behaviour {
public:
    const ComponentType& Type() const override { return StaticType(); }
    // FindMethod looks a handler up by the string given here, so the lookups below must spell it
    // the same way.
    static const ComponentType& StaticType() {
        static const ComponentType type = ComponentType::Of<Handler>("Handler").Method<&Handler::OnPlay>("OnPlay");
        return type;
    }
    void OnPlay() { g_heard->push_back("bound:" + gameObject().name()); }
};

TEST_F(EngineFixture, ImageFillIsHeldWithinZeroAndOne) {
    Image& image = Add<Image>(Object("Bar"));
    // The NaN row needs handling of its own: both comparisons of a plain clamp are false for NaN,
    // which would then pass through unchanged.
    const std::pair<float, float> cases[] = {{0.45f, 0.45f}, {1.5f, 1},   {-0.2f, 0},
                                             {1, 1},         {0, 0},       {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [set, kept] : cases) {
        image.SetFillAmount(set);
        EXPECT_EQ(image.fillAmount(), kept) << set;
    }
    // Growing by steps lands exactly on 1.
    image.SetFillAmount(0.96f);
    // 0.96 + 0.05 is about 1.01, so the clamp, not the sum, gives the exact 1.
    image.SetFillAmount(image.fillAmount() + 0.05f);
    EXPECT_EQ(image.fillAmount(), 1);
}

TEST_F(EngineFixture, TextKeepsSizeMarkupAsWritten) {
    Text& text = Add<Text>(Object("Label"));
    text.SetText("<size=35>46%</size>");
    EXPECT_EQ(text.text(), "<size=35>46%</size>");
}

TEST_F(EngineFixture, ButtonRunsBoundHandlersFirstThenScriptListeners) {
    std::vector<std::string> heard;
    g_heard = &heard;
    Button& button = Add<Button>(Object("Play"));
    Handler& menu = Add<Handler>(Object("Menu"));
    Handler& hud = Add<Handler>(Object("Hud"));
    // Script listeners and bound handlers are added alternately, so the expected order can't come
    // from the order of registration alone.
    button.onClick.AddListener([&heard] { heard.push_back("script:1"); });
    button.onClick.Bind(menu, *Handler::StaticType().FindMethod("OnPlay"));
    button.onClick.AddListener([&heard] { heard.push_back("script:2"); });
    button.onClick.Bind(hud, *Handler::StaticType().FindMethod("OnPlay"));
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(heard, (std::vector<std::string>{"bound:Menu", "bound:Hud", "script:1", "script:2"}));
}

TEST_F(EngineFixture, ButtonIgnoresPressesWhenNotInteractableOffOrHidden) {
    int presses = 0;
    Button& button = Add<Button>(Object("Play"));
    button.onClick.AddListener([&presses] { ++presses; });
    // Each cause of refusal is undone before the next is set, so every refused press has just one
    // reason.
    button.interactable = false;
    EXPECT_FALSE(button.Press());
    button.interactable = true;
    button.SetEnabled(false);
    EXPECT_FALSE(button.Press());
    button.SetEnabled(true);
    button.gameObject().SetActive(false);
    EXPECT_FALSE(button.Press());
    button.gameObject().SetActive(true);
    EXPECT_TRUE(button.Press());
    // Four presses, three of them refused: the listener ran only for the last.
    EXPECT_EQ(presses, 1);
}

TEST_F(EngineFixture, RectTransformScaleIsTheObjectScale) {
    RectTransform& rect = Add<RectTransform>(Object("Panel"));
    rect.SetLocalScale({0.9f, 0.9f, 0.9f});
    // The scale is written through the rect and read through the object's transform, which shows
    // there is one stored value.
    EXPECT_EQ(rect.transform().localScale(), (Vector3{0.9f, 0.9f, 0.9f}));
}
}  // namespace
