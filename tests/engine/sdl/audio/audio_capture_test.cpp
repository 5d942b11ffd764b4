#include "engine/sdl/audio/audio_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/runtime/log.h"

using namespace Engine;

namespace {

// The dummy driver has no microphone: no capture, one line of information, and no error, however often
// the capture is asked for.
TEST(AudioCaptureTest, NoMicrophoneIsReportedOnceAsInformation) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    AudioCaptureSettings settings;
    EXPECT_EQ(AudioCapture::Open(settings), nullptr);
    settings.Device = "no such microphone";
    EXPECT_EQ(AudioCapture::Open(settings), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Information);
    EXPECT_NE(log.Lines()[0].Text.find("no microphone"), std::string::npos) << log.Lines()[0].Text;
}

}  // namespace
