// Animator parameters: declared ones hold their values; unknown ones warn by name and read as 0/false.
#include "support/EngineFixture.h"

#include "platform/Animator.h"

namespace {
TEST_F(EngineFixture, AnimatorKeepsDeclaredParameters) {
    GameObject& nun = Object("Nun", nullptr, false);
    Animator& animator = Add<Animator>(nun);
    animator.floatParameters = {"Speed"};
    animator.boolParameters = {"Walk", "Attack"};
    nun.SetActive(true);  // content has declared the names by creation
    EXPECT_EQ(animator.GetFloat("Speed"), 0);
    EXPECT_FALSE(animator.GetBool("Attack"));
    animator.SetFloat("Speed", 2.5f);
    animator.SetBool("Attack", true);
    EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
    EXPECT_TRUE(animator.GetBool("Attack"));
    EXPECT_FALSE(animator.GetBool("Walk"));
    EXPECT_TRUE(Messages(LogLevel::Warning).empty());
}

TEST_F(EngineFixture, UnknownAnimatorParameterWarnsNamingItAndReadsAsNothing) {
    Animator& animator = Add<Animator>(Object("Nurse"));
    animator.AddFloatParameter("Speed");
    animator.SetBool("Run", true);
    EXPECT_TRUE(Logged("'Run'", LogLevel::Warning));
    EXPECT_FALSE(animator.GetBool("Run"));
    // A float parameter is not a bool one.
    EXPECT_FALSE(animator.GetBool("Speed"));
    animator.SetFloat("Sped", 1);
    EXPECT_EQ(animator.GetFloat("Sped"), 0);
    EXPECT_TRUE(Logged("'Sped'", LogLevel::Warning));
    EXPECT_TRUE(Logged("Nurse", LogLevel::Warning));
    EXPECT_EQ(Messages(LogLevel::Warning).size(), 5u);
}

// A parameter kept by a script finds its place again wherever the names differ: another animator that
// declares them in another order, a parameter added after a miss, and the other kind of the same name.
TEST_F(EngineFixture, KeptAnimatorParameterFollowsEachAnimatorsNames) {
    GameObject& nun = Object("Nun", nullptr, false);
    Animator& first = Add<Animator>(nun);
    first.boolParameters = {"Sit", "Laying"};
    first.floatParameters = {"Forward"};
    GameObject& nurse = Object("Nurse", nullptr, false);
    Animator& second = Add<Animator>(nurse);
    second.boolParameters = {"Laying", "Kick", "Sit"};
    second.floatParameters = {"Turn", "Forward"};
    nun.SetActive(true);
    nurse.SetActive(true);

    const AnimatorParameter sit{"Sit"}, forward{"Forward"}, kick{"Kick"};
    first.SetBool(sit, true);
    second.SetFloat(forward, 0.4f);
    first.SetFloat(forward, 1);
    EXPECT_TRUE(first.GetBool("Sit"));
    EXPECT_FALSE(second.GetBool(sit));
    EXPECT_FALSE(second.GetBool("Laying"));
    EXPECT_EQ(second.GetFloat("Forward"), 0.4f);
    EXPECT_EQ(second.GetFloat("Turn"), 0);
    EXPECT_EQ(first.GetFloat(forward), 1);

    EXPECT_FALSE(first.GetBool(kick));  // unknown here: warns and reads false
    EXPECT_TRUE(Logged("'Kick'", LogLevel::Warning));
    first.AddFloatParameter("Turn");  // any change finds the place again
    first.AddBoolParameter("Kick");
    first.SetBool(kick, true);
    EXPECT_TRUE(first.GetBool("Kick"));
    EXPECT_TRUE(first.GetBool(sit));

    const AnimatorParameter both{"Forward"};  // used as a float, then asked for as a bool
    EXPECT_EQ(first.GetFloat(both), 1);
    EXPECT_FALSE(first.GetBool(both));
    EXPECT_TRUE(Logged("'Forward'", LogLevel::Warning));
}
}  // namespace
