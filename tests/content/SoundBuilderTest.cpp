/*
 * Reads the built sounds as raw 16-bit samples to check length, loudness, offset and quiet ends,
 * and checks that a second build repeats them. The manager tests then put a config, good, partly
 * wrong or absent, into the test's data folder, build the sound manager from it and read back its
 * volumes and pool sizes. The config and the log capture have to be in place before Build() is
 * called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "audio/SoundManager.h"
#include "content/SoundBuilder.h"
#include "data/DataFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace gemfall::test {
namespace {

struct ClipCase {
    const char* what;
    std::shared_ptr<AudioClip> clip;
    // Shortest and longest sensible length in seconds.
    float minSeconds;
    float maxSeconds;
};

TEST(SoundBuilderTest, EveryClipIsAudibleCentredAndStartsAndEndsInSilence) {
    const SoundSet& sounds = SoundBuilder::Shared();
    const std::vector<ClipCase> cases = {
        {"throw", sounds.throwWeapon, 0.1f, 1.0f}, {"hit", sounds.hit, 0.1f, 1.0f},
        {"gem", sounds.getGem, 0.1f, 1.0f},        {"die", sounds.die, 0.3f, 1.5f},
        {"revive", sounds.revive, 0.2f, 1.5f},     {"click", sounds.buttonClick, 0.01f, 0.2f},
        {"start", sounds.startGame, 0.3f, 2.0f},   {"exp", sounds.expUp, 0.05f, 1.0f},
        {"gold", sounds.getGold, 0.1f, 1.0f},      {"lobby", sounds.lobbyMusic, 8.0f, 40.0f},
        {"match", sounds.matchMusic, 8.0f, 40.0f},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // These two stop the test early, because front(), back() and the division by the sample
        // count below need at least one sample.
        ASSERT_TRUE(c.clip);
        ASSERT_FALSE(c.clip->empty());
        EXPECT_GE(c.clip->length(), c.minSeconds);
        EXPECT_LE(c.clip->length(), c.maxSeconds);
        const std::vector<std::int16_t>& samples = c.clip->samples();
        double sum = 0.0;
        int peak = 0;
        for (const std::int16_t sample : samples) {
            sum += sample;
            // Widened to int before taking the absolute value: 32768, the size of the lowest
            // sample, does not fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        const double mean = sum / static_cast<double>(samples.size()) / 32768.0;
        // 32768 is full scale, so a lowest sample of -32768 gives exactly 1.0, which the upper
        // bound still allows.
        const double peakLevel = peak / 32768.0;
        EXPECT_GT(peakLevel, 0.3) << "loud enough to hear";
        EXPECT_LE(peakLevel, 1.0);
        EXPECT_LT(std::abs(mean), 0.01) << "no offset from the centre line";
        // Both ends at silence: no click when it starts, stops or loops.
        EXPECT_LT(std::abs(samples.front()), 330);
        // 330 of 32768 is about one percent of full scale.
        EXPECT_LT(std::abs(samples.back()), 330);
    }
}

TEST(SoundBuilderTest, BuildingTwiceGivesTheSameSamples) {
    const SoundSet again = SoundBuilder::Build();
    // The vectors are compared by content, so separate clips pass as long as every sample matches.
    EXPECT_EQ(again.hit->samples(), SoundBuilder::Shared().hit->samples());
    EXPECT_EQ(again.matchMusic->samples(), SoundBuilder::Shared().matchMusic->samples());
}

class SoundManagerBuildTest : public DataTest {
protected:
    void WriteConfig(const std::string& text) {
        std::filesystem::create_directories(folder.path() / "config");
        std::ofstream(folder.path() / "config" / "SoundManager.json") << text;
    }
    // Steps the engine once before handing the manager over, so the tests read it after its first
    // frame.
    SoundManager& Build() {
        SoundManager& manager = *SoundBuilder::BuildSoundManager().GetComponent<SoundManager>();
        Step();
        return manager;
    }
};

TEST_F(SoundManagerBuildTest, TheShippedVolumesReachThePlayers) {
    std::filesystem::create_directories(folder.path() / "config");
    std::filesystem::copy(ShippedAssets() / "config" / "SoundManager.json",
                          folder.path() / "config" / "SoundManager.json");
    SoundManager& manager = Build();
    EXPECT_GT(manager.ememySoundVolume, 0) << "others are quieter, not silent";
    EXPECT_LT(manager.ememySoundVolume, 100);
    ASSERT_FALSE(manager.audioSourcePoolOthers.empty());
    // The configured volume is a percentage and the source takes a fraction: 40 would become 0.4.
    EXPECT_FLOAT_EQ(manager.audioSourcePoolOthers.front()->volume(),
                    static_cast<float>(manager.ememySoundVolume) / 100.0f);
    EXPECT_LT(manager.BGPlayer->volume(), 1.0f);
    EXPECT_EQ(manager.BGSoundLobby, SoundBuilder::Shared().lobbyMusic);
    EXPECT_EQ(manager.SoundGetGem, SoundBuilder::Shared().getGem);
}

TEST_F(SoundManagerBuildTest, AMissingOrWrongConfigKeepsTheDefaultsAndSaysSo) {
    const LogCapture log;
    // One value of the wrong type beside a good one: the volume falls back to 0, while the pool
    // size of 2 is still taken.
    WriteConfig(R"({"ememySoundVolume": "loud", "EffectSoundCountMy": 2})");
    SoundManager& manager = Build();
    EXPECT_TRUE(log.Contains(
        "config/SoundManager.json: 'ememySoundVolume' is \"loud\" where a number belongs"));
    EXPECT_EQ(manager.ememySoundVolume, 0);
    EXPECT_EQ(manager.audioSourcePoolMy.size(), 2u);
}

TEST_F(SoundManagerBuildTest, WithoutAConfigTheManagerStillPlays) {
    const LogCapture log;
    SoundManager& manager = Build();
    EXPECT_TRUE(log.Contains("config/SoundManager.json: there is no such file"));
    // Three is the pool size without a config, which is why the test above asks for 2 to tell the
    // two apart.
    EXPECT_EQ(manager.audioSourcePoolMy.size(), 3u);
    manager.PlayBGLobby();
    EXPECT_TRUE(manager.BGPlayer->isPlaying());
}

}  // namespace
}  // namespace gemfall::test
