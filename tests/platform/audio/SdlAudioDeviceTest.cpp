/*
 * Runs the SDL-backed device for real, using SDL's dummy driver so that no sound hardware is
 * needed. The driver is picked through an environment variable, which has to be set before the
 * device is built; the device is then moved into the engine, which owns it from there on. With an
 * open device a sound ends in real time, so tests poll against a deadline; without one, the length
 * is counted in frames. The remaining tests cover decoding through the mixer and the choice of the
 * null device.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioDevice.h"

namespace gemfall::test {
namespace {

// Sets SDL's audio driver for one test and puts the old value back.
class AudioDriver {
public:
    // The variable is process-wide, so declare this before the device in a test. It is then
    // destroyed last, after the device has closed.
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string, since the pointer from getenv may become invalid once setenv
            // changes the variable.
            previous_ = old;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    // A copy would restore the variable a second time, possibly while the first is still in use.
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;

private:
    // Empty means the variable was not set at all, which is restored by unsetting it and not by
    // writing an empty value.
    std::optional<std::string> previous_;
};

std::shared_ptr<AudioClip> MakeClip(float seconds) {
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
    // A steady clock, so that a change of the system time cannot cut the wait short or stretch it.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        engine.RunFrame();
        if (!source.isPlaying()) {
            return true;
        }
        // Gives the audio thread time to work and keeps the loop from spinning at full load.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// A 16-bit mono AIFF file at 44100 Hz: a format SDL itself does not read, so
// only the mixer's decoders can load it.
std::string MakeAiff(int frames) {
    std::string out;
    // AIFF stores its numbers with the highest byte first, the reverse of WAV, so the loop counts
    // down.
    const auto bigEndian = [&out](std::uint32_t value, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        }
    };
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    out += "FORM";
    // The form type, the COMM header and body, the SSND header with its two leading fields, and
    // the samples. For 4410 frames that is 46 + 8820 = 8866.
    bigEndian(4 + 8 + 18 + 8 + 8 + dataBytes, 4);
    out += "AIFFCOMM";
    // The COMM body: 2 bytes for channels, 4 for frames, 2 for bits and 10 for the rate make 18.
    bigEndian(18, 4);
    bigEndian(1, 2);
    bigEndian(static_cast<std::uint32_t>(frames), 4);
    bigEndian(16, 2);
    // 44100 as an 80-bit extended float.
    out += std::string("\x40\x0E\xAC\x44\0\0\0\0\0\0", 10);
    out += "SSND";
    bigEndian(8 + dataBytes, 4);
    // Offset and block size, both zero: the samples follow directly. These 8 bytes are why the
    // chunk size above is 8 + dataBytes.
    bigEndian(0, 4);
    bigEndian(0, 4);
    for (int i = 0; i < frames; ++i) {
        bigEndian(static_cast<std::uint16_t>(i % 100 < 50 ? 12000 : -12000), 2);
    }
    return out;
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
    // Four times the clip's 50 ms, so an unpaused sound would have ended well within it.
    EXPECT_FALSE(RunUntilSilent(engine, source, std::chrono::milliseconds(200)));
    AudioListener::SetPause(false);
    // A generous limit for slow machines; the call returns as soon as the sound ends.
    EXPECT_TRUE(RunUntilSilent(engine, source, std::chrono::seconds(10)));
    EXPECT_EQ(engine.audio().playingCount(), 0) << "the channel was reclaimed";

    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(MakeClip(0.02f));
    // Checked before any frame runs, so the 20 ms one-shot cannot have been reclaimed yet.
    EXPECT_EQ(engine.audio().playingCount(), 2);
    source.SetEnabled(false);
    EXPECT_EQ(engine.audio().playingCount(), 0);
}

TEST(SdlAudioDeviceTest, WithoutADeviceTheGameGoesOnSilently) {
    AudioDriver driver("no-such-driver");
    // Must exist before the device, because the message is logged while it is being constructed.
    LogCapture log;
    auto device = std::make_unique<SdlAudioDevice>();
    EXPECT_FALSE(device->isOpen());
    EXPECT_TRUE(log.Contains("Sound is off"));
    Engine engine(OptionsWith(std::move(device)));

    AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    source.SetClip(MakeClip(0.1f));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // Seven frames without any sleep: six for 0.1 s and the one that ends it. Real time plays no
    // part here.
    for (int i = 0; i < 7; ++i) {
        engine.RunFrame();
    }
    EXPECT_FALSE(source.isPlaying()) << "the clip's length passed on the headless clock";
}

TEST(SdlAudioDeviceTest, FormatsBeyondWavLoadOnceTheMixerIsOpen) {
    const auto path = std::filesystem::path(testing::TempDir()) /
                      ("gemfall-mixer-" + std::to_string(getpid()) + ".aiff");
    std::ofstream(path, std::ios::binary) << MakeAiff(4410);
    {
        // No device exists in this block, so the same file that loads below is refused with a
        // reason.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        EXPECT_TRUE(log.Contains("need the audio device open"));
    }
    {
        AudioDriver driver("dummy");
        // Load is not handed the device; it is enough that one is open. No engine is needed
        // either.
        SdlAudioDevice device;
        ASSERT_TRUE(device.isOpen());
        const auto clip = AudioClip::Load(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 2) << "decoded in the mixer's format";
        EXPECT_NEAR(clip->length(), 0.1f, 0.002f);
    }
    std::filesystem::remove(path);
}

TEST(SdlAudioDeviceTest, AHeadlessRunGetsTheNullDevice) {
    const auto device = CreateAudioDevice(true);
    // The pointer cast gives null for any other device type, so this checks the actual class.
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
}

}  // namespace
}  // namespace gemfall::test
