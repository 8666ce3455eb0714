// Without a sound device the desktop build plays silently, after saying so once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/SilentAudioOutput.h"
#include "support/EngineFixture.h"

namespace {
class DesktopAudioTest : public EngineFixture {};

TEST_F(DesktopAudioTest, NoDeviceFallsBackToSilenceWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto output = MixerAudioOutput::Open();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<SilentAudioOutput*>(output.get()), nullptr);
    EXPECT_EQ(Messages(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(Logged("plays silently", LogLevel::Warning));
}
}  // namespace
