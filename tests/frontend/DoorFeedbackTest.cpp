// A door starting to swing flashes the crosshair once; a door at rest or still turning does not.
// Doors are found by their tag under the roots named.
#include <gtest/gtest.h>

#include "frontend/Crosshair.h"
#include "frontend/DoorFeedback.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace {
class DoorFeedbackTest : public EngineFixture {
protected:
    float DotSize() { return dot->GetComponent<RectTransform>()->sizeDelta.x; }
    GameObject* dot = nullptr;
};

TEST_F(DoorFeedbackTest, TheStartOfASwingFlashesTheCrosshairOnce) {
    GameObject& doors = Object("Doors");
    GameObject& door = Object("Door", &doors);
    door.SetTag("Door");
    Object("Wall", &doors);
    dot = &Object("Crosshair");
    Add<RectTransform>(*dot);
    Add<Image>(*dot);
    auto& crosshair = Add<Crosshair>(*dot);
    auto& feedback = Add<DoorFeedback>(Object("HUD"));
    feedback.roots = {SceneObject(doors)};
    feedback.crosshair = &crosshair;
    Step(2);
    EXPECT_EQ(DotSize(), crosshair.size) << "at rest";
    door.transform().SetLocalEulerAngles({0, 10, 0});
    Step();
    Step();
    EXPECT_GT(DotSize(), crosshair.highlightSize) << "the swing began: a burst";
    for (int angle = 12; angle < 95; angle += 2) {
        door.transform().SetLocalEulerAngles({0, static_cast<float>(angle), 0});
        Step();
    }
    EXPECT_EQ(DotSize(), crosshair.size) << "turning on: the burst is over and not repeated";
}

// The dot grows while the pick or next-task button shows, and shrinks back when it goes.
TEST_F(DoorFeedbackTest, TheCrosshairGrowsWhileSomethingCanBeUsed) {
    dot = &Object("Crosshair");
    Add<RectTransform>(*dot);
    Add<Image>(*dot);
    auto& crosshair = Add<Crosshair>(*dot);
    GameObject& pick = Object("PickBtn", nullptr, false);
    GameObject& next = Object("NextBtn", nullptr, false);
    crosshair.pick = SceneObject(pick);
    crosshair.next = SceneObject(next);
    Step();
    EXPECT_EQ(DotSize(), crosshair.size);
    for (GameObject* shown : {&pick, &next}) {
        shown->SetActive(true);
        Step();
        EXPECT_EQ(DotSize(), crosshair.highlightSize) << shown->name();
        shown->SetActive(false);
        Step();
        EXPECT_EQ(DotSize(), crosshair.size) << shown->name();
    }
}
}  // namespace
