/*
 * Checks that the animator facade turns its calls into animator parameters. Each test gets an
 * enemy from EnemyStage, calls the facade, and reads the result from the real Animator on the same
 * object. No frame is stepped in between, so a value that arrived only with a later update would
 * fail here.
 */
#include "enemy/EnemyStage.h"

class AnimatorHandlerTest : public EnemyStage {
protected:
    void SetUp() override {
        EnemyStage::SetUp();
        // The base SetUp must come first, as MakeEnemy builds its objects on that stage. MakeEnemy
        // also adds the AnimatorHandler fetched next.
        enemy = MakeEnemy("Nun", {0, 0, 0}, AgentState::Drinking);
        facade = enemy.object->GetComponent<AnimatorHandler>();
    }
    Enemy enemy{};
    AnimatorHandler* facade = nullptr;
};

TEST_F(AnimatorHandlerTest, SpeedEndsSittingAndLyingBeforeItSetsForward) {
    facade->Toggle_Seated(true);
    facade->Toggle_Laying(true);
    EXPECT_TRUE(facade->IsSitting());
    EXPECT_TRUE(facade->Is_Laying());
    // Both flags are up at this point, so a single speed call has to clear the two of them as well
    // as write 0.4 to Forward.
    facade->SetAnimatorSpeed(0.4f);
    EXPECT_FALSE(facade->IsSitting());
    EXPECT_FALSE(facade->Is_Laying());
    EXPECT_FLOAT_EQ(enemy.animator->GetFloat("Forward"), 0.4f);
    EXPECT_TRUE(facade->Anim() == enemy.animator);
}

TEST_F(AnimatorHandlerTest, EachToggleWritesItsOwnParameterAtOnce) {
    using Toggle = void (*)(AnimatorHandler&, bool);
    struct Row { Toggle toggle; const char* parameter; };
    // The lambdas capture nothing, so they convert to the plain function pointer in Row, and one
    // loop can drive toggles that differ in method and parameter.
    const Row rows[] = {
        {[](AnimatorHandler& a, bool b) { a.Toggle_Seated(b); }, "Sit"},
        {[](AnimatorHandler& a, bool b) { a.Toggle_Laying(b); }, "Laying"},
        {[](AnimatorHandler& a, bool b) { a.Toggle_Drink_And_Cough(b); }, "DAC"},
        {[](AnimatorHandler& a, bool b) { a.Toggle_Scared(b); }, "scared"},
        {[](AnimatorHandler& a, bool b) { a.Toggle_Looking(b); }, "Looking"},
        {[](AnimatorHandler& a, bool b) { a.Toggle_Kick(b); }, "Kick"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parameter);
        row.toggle(*facade, true);
        EXPECT_TRUE(enemy.animator->GetBool(row.parameter));
        row.toggle(*facade, false);
        EXPECT_FALSE(enemy.animator->GetBool(row.parameter));
    }
    facade->SetAnimatorTurn(-0.5f);
    EXPECT_FLOAT_EQ(enemy.animator->GetFloat("Turn"), -0.5f);
    EXPECT_TRUE(Messages(LogLevel::Warning).empty());
}
