#include "enemy/EnemyStage.h"

class AnimatorHandlerTest : public EnemyStage {
protected:
    void SetUp() override {
        EnemyStage::SetUp();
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
    facade->SetAnimatorSpeed(0.4f);
    EXPECT_FALSE(facade->IsSitting());
    EXPECT_FALSE(facade->Is_Laying());
    EXPECT_FLOAT_EQ(enemy.animator->GetFloat("Forward"), 0.4f);
    EXPECT_TRUE(facade->Anim() == enemy.animator);
}

TEST_F(AnimatorHandlerTest, EachToggleWritesItsOwnParameterAtOnce) {
    struct Row { void (AnimatorHandler::*toggle)(bool); const char* parameter; };
    const Row rows[] = {
        {&AnimatorHandler::Toggle_Seated, "Sit"},     {&AnimatorHandler::Toggle_Laying, "Laying"},
        {&AnimatorHandler::Toggle_Drink_And_Cough, "DAC"}, {&AnimatorHandler::Toggle_Scared, "scared"},
        {&AnimatorHandler::Toggle_Looking, "Looking"}, {&AnimatorHandler::Toggle_Kick, "Kick"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parameter);
        (facade->*row.toggle)(true);
        EXPECT_TRUE(enemy.animator->GetBool(row.parameter));
        (facade->*row.toggle)(false);
        EXPECT_FALSE(enemy.animator->GetBool(row.parameter));
    }
    facade->SetAnimatorTurn(-0.5f);
    EXPECT_FLOAT_EQ(enemy.animator->GetFloat("Turn"), -0.5f);
    EXPECT_TRUE(Messages(LogLevel::Warning).empty());
}
