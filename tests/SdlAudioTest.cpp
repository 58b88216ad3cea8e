// The speakers through SDL_mixer's dummy output: music is streamed from its file, one track at
// a time, and everything else is decoded and mixed on channels.
#include <cstdlib>

#include "TestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/backends/sdl/SdlAudioDevice.h"

namespace {

using Platform::AudioClip;

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Platform::Log::SetStandardErrorEnabled(false);
        device = std::make_unique<Platform::SdlAudioDevice>(DRESSUP_CONTENT_DIR);
        ASSERT_EQ(device->Error(), "");
    }
    void TearDown() override
    {
        device.reset();
        Platform::Log::SetStandardErrorEnabled(true);
    }
    TestSupport::LogCapture log;
    std::unique_ptr<Platform::SdlAudioDevice> device;
    const AudioClip calm{"music_calm", "audio/music_calm.ogg", 192}; // track 0: a whole piece
    const AudioClip bright{"music_bright", "audio/music_bright.ogg", 12.8};
    const AudioClip click{"sfx_click", "audio/sfx_click.ogg", 0.1};
};

TEST_F(SdlAudioTest, MusicIsStreamedOneTrackAtATime)
{
    device->Play(1, calm, true, 0.5f);
    EXPECT_TRUE(device->IsStreaming(1));
    // Another source's track while the stream is busy is still heard, decoded.
    device->Play(2, bright, true, 1);
    EXPECT_FALSE(device->IsStreaming(2));
    EXPECT_TRUE(device->IsStreaming(1));
    // A short clip on a source of its own is never streamed.
    device->Play(3, click, false, 1);
    EXPECT_FALSE(device->IsStreaming(3));

    device->SetPaused(1, true);
    device->SetPaused(1, false);
    EXPECT_TRUE(device->IsStreaming(1));
    // The same source switching tracks keeps the stream; stopping frees it.
    device->Play(1, bright, true, 1);
    EXPECT_TRUE(device->IsStreaming(1));
    device->Stop(1);
    EXPECT_FALSE(device->IsStreaming(1));
    device->Play(2, calm, true, 1);
    EXPECT_TRUE(device->IsStreaming(2));
    device->Release(2);
    EXPECT_FALSE(device->IsStreaming(2));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings()[0];
}

TEST_F(SdlAudioTest, AStreamedTrackThatIsMissingOrOfAnotherLengthIsReported)
{
    const AudioClip wrongLength{"music_calm", "audio/music_calm.ogg", 30};
    device->Play(1, wrongLength, true, 1);
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("the scene says 30"), std::string::npos) << log.Warnings()[0];

    const AudioClip missing{"music_gone", "audio/no_such_track.ogg", 10};
    device->Play(2, missing, true, 1);
    device->Play(2, missing, true, 1);
    ASSERT_EQ(log.Errors().size(), 1u) << "reported once";
    EXPECT_NE(log.Errors()[0].find("no_such_track.ogg"), std::string::npos) << log.Errors()[0];
    EXPECT_FALSE(device->IsStreaming(2));
}

} // namespace
