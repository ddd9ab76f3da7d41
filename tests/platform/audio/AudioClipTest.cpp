/*
 * Checks that AudioClip turns files and raw sample buffers into clips, and that bad input gives a
 * null clip and a log line instead of a crash. Input is built in memory byte by byte, written to a
 * temporary path, loaded through AudioClip::Load and deleted again, so no sound files have to be
 * kept beside the tests. The accepted cases compare length, channel count and loudness, the
 * rejected ones look at the log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/audio/AudioClip.h"

namespace gemfall::test {
namespace {

// The process id keeps test processes running side by side from overwriting each other's files.
// The name goes last so that the path keeps its extension.
std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::path(testing::TempDir()) /
           ("gemfall-clip-" + std::to_string(getpid()) + "-" + name);
}

// Emits the lowest byte first and drops whatever lies above the requested count: 44100 (0xAC44) in
// two bytes becomes 44 AC.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A PCM WAV file of a square wave, so the samples are loud and easy to check.
std::string MakeWav(int rate, int channels, int bits, float seconds) {
    const int frames = static_cast<int>(static_cast<float>(rate) * seconds);
    const int bytesPerSample = bits / 8;
    std::string data;
    for (int i = 0; i < frames; ++i) {
        // Fifty frames high, then fifty low, at every rate. The pitch therefore changes with the
        // rate, but the peak does not.
        const bool high = (i / 50) % 2 == 0;
        for (int c = 0; c < channels; ++c) {
            if (bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so 228 and 28 are swings of +100 and
                // -100.
                data.push_back(static_cast<char>(high ? 228 : 28));
            } else {
                PutLittleEndian(data, static_cast<std::uint16_t>(high ? 20000 : -20000), 2);
            }
        }
    }
    std::string file = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    PutLittleEndian(file, static_cast<std::uint32_t>(36 + data.size()), 4);
    file += "WAVEfmt ";
    PutLittleEndian(file, 16, 4);
    PutLittleEndian(file, 1, 2);
    PutLittleEndian(file, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(file, static_cast<std::uint32_t>(rate), 4);
    PutLittleEndian(file, static_cast<std::uint32_t>(rate * channels * bytesPerSample), 4);
    PutLittleEndian(file, static_cast<std::uint32_t>(channels * bytesPerSample), 2);
    PutLittleEndian(file, static_cast<std::uint32_t>(bits), 2);
    file += "data";
    PutLittleEndian(file, static_cast<std::uint32_t>(data.size()), 4);
    return file + data;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // test loads the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(AudioClipTest, WavFilesAreConvertedToTheClipFormat) {
    struct Case {
        int rate;
        int channels;
        int bits;
        int expectedChannels;
    };
    const Case cases[] = {
        {22050, 1, 16, 1},
        {44100, 2, 16, 2},
        {48000, 2, 8, 2},
        {11025, 1, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " +
                     std::to_string(c.bits) + " bit");
        const auto path = TempPath("tone.wav");
        WriteFile(path, MakeWav(c.rate, c.channels, c.bits, 0.25f));
        const auto clip = AudioClip::Load(path);
        // Removed before the assertion, which leaves the test at once on failure and would
        // otherwise leave the file behind.
        std::filesystem::remove(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), path.stem().string());
        EXPECT_EQ(clip->channels(), c.expectedChannels);
        EXPECT_NEAR(clip->length(), 0.25f, 0.002f);
        int peak = 0;
        for (const std::int16_t sample : clip->samples()) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        // Both depths start well above this: 20000 for 16 bits, and 100 * 256 = 25600 for 8 bits
        // once widened.
        EXPECT_GT(peak, 15000) << "the signal survived the conversion";
    }
}

TEST(AudioClipTest, BuffersAtAnotherRateAreResampled) {
    // 44100 interleaved stereo values are 22050 frames, which is one second only if the given rate
    // is taken into account.
    const auto clip =
        AudioClip::FromSamples("half", std::vector<std::int16_t>(22050 * 2, 7), 2, 22050);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_NEAR(clip->length(), 1.0f, 0.002f);

    LogCapture log;
    // Sixty samples divide evenly into six channels, so it is the channel count that is refused,
    // not a ragged buffer.
    EXPECT_EQ(AudioClip::FromSamples("surround", std::vector<std::int16_t>(60), 6), nullptr);
    EXPECT_EQ(AudioClip::FromSamples("no rate", std::vector<std::int16_t>(60), 1, 0), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(AudioClipTest, MissingOrCorruptFilesGiveNoClipAndALogLine) {
    // Cut to 30 bytes below, this ends inside the fmt chunk: 20 bytes reach its start, and format,
    // channels, rate and half the byte rate use up the other 10.
    const std::string wav = MakeWav(44100, 1, 16, 0.1f);
    struct Case {
        const char* name;
        std::string bytes;
        bool create;
    };
    const Case cases[] = {
        {"missing.wav", "", false},
        {"garbage.wav", std::string(300, '\x5a'), true},
        {"empty.wav", "", true},
        {"truncated.wav", wav.substr(0, 30), true},
        {"garbage.ogg", "OggS but nothing after", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = TempPath(c.name);
        if (c.create) {
            WriteFile(path, c.bytes);
        }
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        EXPECT_TRUE(log.Contains(path.filename().string())) << "the line names the file";
        // For the case that was never created this just returns false; a missing file is no error
        // here.
        std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace gemfall::test
