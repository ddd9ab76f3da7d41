/*
 * Plays short generated clips through the SDL audio device and checks when a source counts as
 * playing. Each SDL test first selects a driver through the environment, then creates the device
 * and moves it into an engine, whose frames bring the source's state up to date. With the dummy
 * driver, time is real and the tests wait for it; without a usable device, playback is only timed
 * by the engine's clock. The last test checks which device a headless run is given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "platform/AudioClip.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/SdlAudioDevice.h"

namespace gemfall::test {
namespace {

// Sets SDL's audio driver for one test and puts the old value back.
class AudioDriver {
public:
    // Construct this before the device, because SDL reads the variable when it opens audio.
    // Declared first in a test, it is also destroyed last, after the engine.
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string because the setenv below may invalidate the pointer getenv
            // returned.
            previous_ = old;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        // An empty optional means the variable was not set at all, which differs from set but
        // empty, so it is removed again.
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    std::optional<std::string> previous_;
};

std::shared_ptr<AudioClip> MakeClip(float seconds) {
    // The product is truncated to whole samples. The constant level makes a steady signal, as only
    // the clip's length matters to these tests.
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    return AudioClip::FromSamples("blip", std::vector<std::int16_t>(frames, 3000));
}

EngineOptions OptionsWith(std::unique_ptr<AudioDevice> device) {
    EngineOptions options;
    options.seed = 7;
    options.audio = std::move(device);
    return options;
}

// Runs frames until the source falls silent; false if it still plays after
// `limit` of real time. The dummy driver consumes sound at the real rate.
bool RunUntilSilent(Engine& engine, const AudioSource& source, std::chrono::milliseconds limit) {
    // The steady clock keeps the deadline right if the system time is changed. The source is
    // checked after every frame, so a generous limit costs nothing once the sound ends.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        engine.RunFrame();
        if (!source.isPlaying()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

TEST(SdlAudioDeviceTest, TheMixerPlaysAndFinishesAClipOnTheDummyDriver) {
    AudioDriver driver("dummy");
    auto device = std::make_unique<SdlAudioDevice>();
    ASSERT_TRUE(device->isOpen());
    Engine engine(OptionsWith(std::move(device)));

    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetClip(MakeClip(0.05f));
    source.Play();
    EXPECT_TRUE(source.isPlaying());

    // Paused, the mixer holds the sound however long the wait.
    AudioListener::SetPause(true);
    // 200 ms is four times the clip's 50 ms, so a mixer that ran on during the pause would have
    // finished it.
    EXPECT_FALSE(RunUntilSilent(engine, source, std::chrono::milliseconds(200)));
    AudioListener::SetPause(false);
    EXPECT_TRUE(RunUntilSilent(engine, source, std::chrono::seconds(10)));
    EXPECT_EQ(engine.audio().playingCount(), 0) << "the channel was reclaimed";

    source.SetLoop(true);
    source.Play();
    // The one-shot gets a channel of its own beside the looping clip, hence two; disabling the
    // source must stop both.
    source.PlayOneShot(MakeClip(0.02f));
    EXPECT_EQ(engine.audio().playingCount(), 2);
    source.SetEnabled(false);
    EXPECT_EQ(engine.audio().playingCount(), 0);
}

TEST(SdlAudioDeviceTest, WithoutADeviceTheGameGoesOnSilently) {
    AudioDriver driver("no-such-driver");
    LogCapture log;
    auto device = std::make_unique<SdlAudioDevice>();
    EXPECT_FALSE(device->isOpen());
    EXPECT_TRUE(log.Contains("Sound is off"));
    Engine engine(OptionsWith(std::move(device)));

    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    // Leaves the explicit Play below as the only start.
    source.SetPlayOnAwake(false);
    source.SetClip(MakeClip(0.1f));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // At 60 frames a second, seven frames last about 0.117 s, just past the 0.1 s clip.
    for (int i = 0; i < 7; ++i) {
        engine.RunFrame();
    }
    EXPECT_FALSE(source.isPlaying()) << "the clip's length passed on the headless clock";
}

TEST(SdlAudioDeviceTest, AHeadlessRunGetsTheNullDevice) {
    const auto device = CreateAudioDevice(true);
    // The cast gives null for any other device type, and for no device at all.
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
}

}  // namespace
}  // namespace gemfall::test
