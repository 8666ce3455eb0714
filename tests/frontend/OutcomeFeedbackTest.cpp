// What the shipped game shows at its outcomes: caught by an enemy, its figure lunges at the camera
// with a red flash while the agent stays where it stood, and the failure keeps its timing; fire
// shows no figure; the level's end shows its card before Continue.
#include <gtest/gtest.h>

#include "content/LevelRun.h"

using nlohmann::json;

namespace {
json Activated(const char* object) { return {{"kind", "activate"}, {"object", object}}; }
json Deactivated(const char* object) { return {{"kind", "deactivate"}, {"object", object}}; }
// The failed panel names the cause; a different text ends the run with exit code 1.
json Reason(const char* text) {
    return {{"do", "expect"}, {"object", "Canvas/HUD/LevelFailedPanel/FG/Reason"}, {"component", "Text"},
            {"field", "text"}, {"value", text}};
}

TEST(OutcomeFeedbackTest, CaughtByTheNunHerFigureLungesWhileSheStaysPut) {
    LevelRun run;
    const LevelTrace trace = run.Play(1, json::array({
        {{"do", "move_to"}, {"target", "Levels/Level1/NunSees"}}, {{"do", "wait_arrived"}, {"timeout", 40}},
        {{"do", "wait_active"}, {"target", "Canvas/HUD/LevelFailedPanel"}, {"timeout", 15}},
        Reason("The nun saw you")}));
    ASSERT_EQ(trace.exitCode, 0) << trace.Dump();
    const int caught = trace.Find({{"kind", "pref"}, {"key", "attack"}, {"value", 1}});
    const int shown = trace.Find(Activated("Cinematics/Death"), caught);
    ASSERT_GE(caught, 0);
    ASSERT_GE(shown, 0) << trace.Dump();
    EXPECT_GE(trace.Find(Activated("Cinematics/Death/Nun"), caught), 0);
    EXPECT_LT(trace.Find(Activated("Cinematics/Death/Nurse"), caught), 0);
    EXPECT_GE(trace.Find(Activated("Canvas/HUD/DeathFlash"), caught), 0);
    EXPECT_LT(trace.Find(Deactivated("Levels/Level1/Nun"), caught), 0) << "the agent stays";
    // The figure has the screen to itself: the play HUD goes as it lunges, not 10 s later with the panel.
    for (const char* hud : {"Canvas/HUD/Timer", "Canvas/HUD/PauseBtn", "Canvas/HUD/ObjectivePanel", "Canvas/HUD/LightBtn"}) {
        const int gone = trace.Find(Deactivated(hud), caught);
        ASSERT_GE(gone, 0) << hud;
        EXPECT_NEAR(trace.TimeAt(gone), trace.TimeAt(shown), 0.05) << hud;
    }
    const int failed = trace.Find(Activated("Canvas/HUD/LevelFailedPanel"), caught);
    EXPECT_NEAR(trace.TimeAt(failed) - trace.TimeAt(caught), 10, 0.1) << "the failure keeps its delay";
}

TEST(OutcomeFeedbackTest, FireShowsNoFigureAndTheNursesCatchHers) {
    LevelRun run;
    const LevelTrace trace =
        run.Play(3, json::array({{{"do", "enter"}, {"target", "Levels/Level3/Fire"}},
                                 {{"do", "wait_active"}, {"target", "Canvas/HUD/LevelFailedPanel"}, {"timeout", 15}},
                                 Reason("You were burned")}));
    ASSERT_EQ(trace.exitCode, 0) << trace.Dump();
    EXPECT_LT(trace.Find(Activated("Cinematics/Death")), 0);
    const LevelTrace nurse = run.Play(9, json::array({
        {{"do", "move_to"}, {"target", "Levels/Level9/NurseSees"}}, {{"do", "wait_arrived"}, {"timeout", 40}},
        {{"do", "wait_active"}, {"target", "Canvas/HUD/LevelFailedPanel"}, {"timeout", 15}},
        Reason("The nurse saw you")}));
    ASSERT_EQ(nurse.exitCode, 0) << nurse.Dump();
    EXPECT_GE(nurse.Find(Activated("Cinematics/Death/Nurse")), 0);
}

TEST(OutcomeFeedbackTest, TheLevelEndShowsItsCardBeforeContinue) {
    LevelRun run;
    const LevelTrace trace = run.Play(0, json::array({
        {{"do", "wait_active"}, {"target", "Canvas/HUD/Controls"}, {"timeout", 15}},
        {{"do", "enter"}, {"target", "EndPoint"}},
        {{"do", "wait_active"}, {"target", "Canvas/HUD/ContinueBtn"}, {"timeout", 20}},
        {{"do", "expect"}, {"object", "Canvas/HUD/ContinuePanel/Title"}, {"component", "Text"}, {"field", "text"},
         {"value", "Level 1 escaped"}}}));
    ASSERT_EQ(trace.exitCode, 0) << trace.Dump();
    const int card = trace.Find(Activated("Canvas/HUD/ContinuePanel"));
    ASSERT_GE(card, 0);
    EXPECT_GE(trace.Find(Activated("Canvas/HUD/ContinueBtn"), card), card);
}
}  // namespace
