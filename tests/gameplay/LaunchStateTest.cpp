// The scene the loading scene opens next belongs to one launch: a restart begins with the splash again.
#include "support/EngineFixture.h"

#include "gameplay/Constants.h"

using LaunchStateTest = EngineFixture;

TEST_F(LaunchStateTest, ARestartBeginsAtTheSplashWhateverTheLastRunLeft) {
    EXPECT_EQ(Constants::currentScene, scene::Splash);
    Constants::currentScene = scene::Gameplay;
    Constants::ShownOpenAd = true;
    EXPECT_EQ(Constants::currentScene, scene::Gameplay) << "kept within a run";
    MakeEngine();
    EXPECT_EQ(Constants::currentScene, scene::Splash);
    EXPECT_FALSE(Constants::ShownOpenAd);
}
