// Where UI elements land on screen, and which button a press there reaches.
#include <gtest/gtest.h>

#include "engine/render/UiLayout.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace {
// Builds small canvas trees, lays them out and checks screen rectangles, draw order and the button
// found under a press. The default canvas reference equals the default 1280 by 720 screen, so one
// canvas unit is one pixel unless a test changes the screen or a scale. ButtonAt answers from the
// last Build, so a test that adds an element must build again before pressing.
class UiLayoutTest : public EngineFixture {
protected:
    GameObject& MakeCanvas(Vector3 reference = {1280, 720, 0}) {
        GameObject& canvas = Object("Canvas");
        Add<Canvas>(canvas).referenceResolution = reference;
        return canvas;
    }
    GameObject& Element(const char* name, GameObject& parent, Vector3 position, Vector3 size) {
        GameObject& object = Object(name, &parent);
        auto& rect = Add<RectTransform>(object);
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        Add<Image>(object);
        return object;
    }
    // Rebuilds the whole layout, then searches it for the object; null means that the object got
    // no element. Use the result before calling again, since the next call builds the list anew.
    const UiElement* Laid(const GameObject& object, int width = 1280, int height = 720) {
        layout.Build(*engine, width, height);
        for (const UiElement& element : layout.elements())
            if (element.object == &object) return &element;
        return nullptr;
    }
    UiLayout layout;
};

struct LayoutCase {
    const char* what;
    int screenW, screenH;
    Vector3 anchorMin, anchorMax, pivot, position, size;
    ScreenRect expected;
};

TEST_F(UiLayoutTest, PlacesElementsByAnchorsPivotAndCanvasScale) {
    // In the first row the anchors put the origin at (640, 360), and the position moves the pivot
    // to (740, 560) with y up. A box of 200 by 100 around it starts at x 640 and has its top at
    // 610, which is 720 - 610 = 110 from the top of the screen. On the 1920-wide screen the height
    // keeps the scale at 1, leaving (1920 - 1280) / 2 = 320 at each side.
    const LayoutCase cases[] = {
        {"centred, canvas y up", 1280, 720, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {100, 200, 0}, {200, 100, 0},
         {640, 110, 200, 100}},
        {"stretched to the parent", 1280, 720, {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1280, 720}},
        {"pivot at the bottom left", 1280, 720, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {10, 20, 0}, {30, 40, 0},
         {10, 660, 30, 40}},
        {"twice the resolution", 2560, 1440, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {100, 100, 0},
         {1180, 620, 200, 200}},
        {"wider screen: centred with bars", 1920, 720, {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}, {0, 0, 0}, {0, 0, 0},
         {320, 0, 1280, 720}},
    };
    for (const LayoutCase& c : cases) {
        MakeEngine();
        GameObject& canvas = MakeCanvas();
        GameObject& panel = Element("Panel", canvas, c.position, c.size);
        auto* rect = panel.GetComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        const UiElement* laid = Laid(panel, c.screenW, c.screenH);
        ASSERT_NE(laid, nullptr) << c.what;
        EXPECT_NEAR(laid->rect.x, c.expected.x, 0.01) << c.what;
        EXPECT_NEAR(laid->rect.y, c.expected.y, 0.01) << c.what;
        EXPECT_NEAR(laid->rect.w, c.expected.w, 0.01) << c.what;
        EXPECT_NEAR(laid->rect.h, c.expected.h, 0.01) << c.what;
    }
}

TEST_F(UiLayoutTest, APanelsScaleShrinksItAndItsChildrenAboutItsPivot) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = Element("Panel", canvas, {0, 0, 0}, {400, 200, 0});
    GameObject& child = Element("Child", panel, {100, 0, 0}, {100, 100, 0});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    const UiElement* laidPanel = Laid(panel);
    // 400 * 0.5 = 200 wide around the centre at 640, so the left edge is at 540.
    EXPECT_NEAR(laidPanel->rect.x, 540, 0.01);
    EXPECT_NEAR(laidPanel->rect.w, 200, 0.01);
    const UiElement* laidChild = Laid(child);
    // The parent's scale halves the child's offset of 100 to 50 and its half width of 50 to 25.
    EXPECT_NEAR(laidChild->rect.x, 640 + 50 - 25, 0.01);
    EXPECT_NEAR(laidChild->rect.w, 50, 0.01);
    EXPECT_NEAR(laidChild->pixelsPerUnit, 0.5, 1e-6);
}

TEST_F(UiLayoutTest, InactiveBranchesAreLeftOutAndCanvasesDrawBySortingOrder) {
    GameObject& back = MakeCanvas();
    GameObject& front = MakeCanvas();
    front.GetComponent<Canvas>()->sortingOrder = -1;  // drawn first despite coming later
    GameObject& hidden = Element("Hidden", back, {}, {10, 10, 0});
    hidden.SetActive(false);
    Element("Shown", back, {}, {10, 10, 0});
    GameObject& early = Element("Early", front, {}, {10, 10, 0});
    layout.Build(*engine, 1280, 720);
    // Shown and Early are the two; the canvases add no element of their own.
    ASSERT_EQ(layout.elements().size(), 2u);
    EXPECT_EQ(layout.elements()[0].object, &early);
    EXPECT_EQ(Laid(hidden), nullptr);
}

TEST_F(UiLayoutTest, APressReachesTheTopmostButtonUnlessAPanelShieldsIt) {
    GameObject& canvas = MakeCanvas();
    GameObject& under = Element("Under", canvas, {}, {200, 200, 0});
    Button& underButton = Add<Button>(under);
    GameObject& over = Element("Over", canvas, {}, {100, 100, 0});
    Button& overButton = Add<Button>(over);
    GameObject& icon = Element("Icon", over, {}, {20, 20, 0});
    layout.Build(*engine, 1280, 720);
    // Over spans x 590 to 690 and Under 540 to 740, so a press at 560 reaches only Under.
    EXPECT_EQ(layout.ButtonAt(640, 360), &overButton) << "the icon belongs to the button it sits on";
    EXPECT_EQ(layout.ButtonAt(560, 360), &underButton);
    EXPECT_EQ(layout.ButtonAt(10, 10), nullptr);
    overButton.interactable = false;
    EXPECT_EQ(layout.ButtonAt(640, 360), nullptr) << "a switched-off button does not pass the press below";
    // Centred at x 590, it spans 540 to 640 and so covers 560; it has no Button of its own.
    Element("Shield", canvas, {-50, 0, 0}, {100, 400, 0});
    layout.Build(*engine, 1280, 720);
    EXPECT_EQ(layout.ButtonAt(560, 360), nullptr) << "a panel over the button takes the press";
    (void)icon;
}
}  // namespace
