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
}  // namespace
