/*
 * Drives the sound manager through its public calls and reads the outcome from the audio device
 * and from the two pools of sources. MakeManager builds the scene objects and runs the frame that
 * starts the manager; from there a test plays sounds, steps frames to let clips run out, and
 * counts what is still playing. The pools are the state to watch, since a lent source leaves its
 * pool until its clip's length has passed. Most of the checks run on the null device and the
 * headless clock, while the last test repeats the pool limits on a real mixer with its own engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "audio/SoundActive.h"
#include "audio/SoundManager.h"
#include "content/SoundBuilder.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/GameObject.h"

namespace gemfall::test {
namespace {

// 0.1 s: six headless frames.
std::shared_ptr<AudioClip> MakeClip(const char* name, float seconds = 0.1f) {
    // The cast cuts off a fraction of a frame, so a clip can be a hair shorter than asked, not
    // longer.
    const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
    return AudioClip::FromSamples(name, std::vector<std::int16_t>(frames, 800));
}

class SoundManagerTest : public EngineTest {
protected:
    // A manager as the scene sets it up, started.
    SoundManager& MakeManager(int othersVolume = 40) {
        GameObject& object = GameObject::Create("SoundManager");
        SoundManager& manager = object.AddComponent<SoundManager>();
        // The volume and the clips have to be set before the Step() below, because the pools are
        // built with them when the manager starts.
        manager.ememySoundVolume = othersVolume;
        manager.BGSoundLobby = MakeClip("lobby", 2.0f);
        manager.BGSoundPlay = MakeClip("match", 2.0f);
        manager.ButtonClick = MakeClip("click", 0.05f);
        manager.SoundGetGem = gem;
        manager.SoundDie = MakeClip("die");
        manager.SoundRevive = MakeClip("revive");
        auto& music =
            GameObject::Create("BGPlayer", &object.transform()).AddComponent<AudioSource>();
        // Neither source may start by itself, as the tests count playing sounds from zero.
        music.SetPlayOnAwake(false);
        auto& click =
            GameObject::Create("SoundPlayer01", &object.transform()).AddComponent<AudioSource>();
        click.SetPlayOnAwake(false);
        manager.BGPlayer = music;
        manager.SoundPlayer01 = click;
        Step();
        return manager;
    }

    // The cast is unchecked: it holds as long as the fixture's engine runs on the null device, so
    // a test that brings another device needs an engine of its own.
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(engine().audio()); }

    // The loudest channel: what one sound alone is mixed at.
    float LoudestChannel() {
        // Starting at zero means that silence and a sound mixed at 0 % give the same result; a
        // test that must tell them apart also looks at playingCount().
        float loudest = 0.0f;
        for (int channel = 0; channel < AudioDevice::kChannelCount; ++channel) {
            loudest = std::max(loudest, device().GetChannelVolume(channel));
        }
        return loudest;
    }

    // The same clip serves as the manager's gem sound and as the argument for direct
    // PlayEffectSound calls.
    std::shared_ptr<AudioClip> gem = MakeClip("gem");
};

TEST_F(SoundManagerTest, EachPoolPlaysThreeAtOnceDropsTheRestAndNeverLendsToTheOther) {
    SoundManager& manager = MakeManager();
    ASSERT_EQ(manager.audioSourcePoolMy.size(), 3u);
    ASSERT_EQ(manager.audioSourcePoolOthers.size(), 3u);
    const AudioSource* firstOwn = manager.audioSourcePoolMy.front().Get();

    // No frame runs between the calls, so no source can come back and the fourth request finds the
    // pool empty.
    for (int i = 0; i < 4; ++i) {
        manager.PlayPlayerGetGem(0);
    }
    EXPECT_EQ(device().playingCount(), 3) << "the fourth gem within a clip's length is silent";
    EXPECT_TRUE(manager.audioSourcePoolMy.empty());
    EXPECT_EQ(manager.audioSourcePoolOthers.size(), 3u);

    // The second argument runs from 1 to 4 and so misses 0, the value that selects the own pool.
    // Three of the four play, which makes 3 + 3 = 6 in total.
    for (int i = 0; i < 4; ++i) {
        manager.PlayEffectSound(gem, 1 + i);
    }
    EXPECT_EQ(device().playingCount(), 6);
    EXPECT_TRUE(manager.audioSourcePoolOthers.empty());

    // Back after the clip's length, at the end of their own pools, in the
    // order they were lent.
    Step(7);
    // Six frames cover the 0.1 s clip and the seventh leaves room for the return to the pool.
    EXPECT_EQ(device().playingCount(), 0);
    ASSERT_EQ(manager.audioSourcePoolMy.size(), 3u);
    // Sources are lent from the front and return at the back in the same order, so A, B, C lent
    // and returned is A, B, C again.
    EXPECT_EQ(manager.audioSourcePoolMy.front().Get(), firstOwn);
    EXPECT_EQ(manager.audioSourcePoolOthers.size(), 3u);
    manager.PlayPlayerDie(0);
    EXPECT_EQ(device().playingCount(), 1);
}

class SoundManagerVolumeTest : public SoundManagerTest,
                               public ::testing::WithParamInterface<int> {};

TEST_P(SoundManagerVolumeTest, OthersPoolPlaysAtItsPercentageAndTheOwnAtFull) {
    SoundManager& manager = MakeManager(GetParam());
    // A whole percentage becomes a mixing factor: 45 gives 0.45.
    const float expected = static_cast<float>(GetParam()) / 100.0f;
    for (const auto& player : manager.audioSourcePoolOthers) {
        EXPECT_FLOAT_EQ(player->volume(), expected);
    }
    manager.PlayPlayerRevive(3);
    // At 0 % the sound still counts as playing, which tells a muted sound from one that was
    // dropped.
    EXPECT_EQ(device().playingCount(), 1);
    EXPECT_FLOAT_EQ(LoudestChannel(), expected) << "0 % makes other fighters inaudible";
    // The first sound has to end before the next one, or at 100 % its channel would already give
    // the 1.0 expected below.
    Step(7);
    manager.PlayPlayerRevive(0);
    EXPECT_FLOAT_EQ(LoudestChannel(), 1.0f);
}

// Both ends of the range and one value between them, which would catch a volume that is merely
// switched on or off.
INSTANTIATE_TEST_SUITE_P(Percent, SoundManagerVolumeTest, ::testing::Values(0, 45, 100));

TEST_F(SoundManagerTest, MusicSwitchesBetweenLobbyAndMatchWithoutStacking) {
    SoundManager& manager = MakeManager();
    AudioSource& music = *manager.BGPlayer;
    manager.PlayBGLobby();
    EXPECT_EQ(music.clip(), manager.BGSoundLobby);
    EXPECT_TRUE(music.loop());
    // The lobby clip lasts 2 s, or 120 frames, so after 200 frames it can still be playing only if
    // it started over.
    Step(200);
    EXPECT_TRUE(music.isPlaying()) << "the music loops";

    manager.PlayBGPlay();
    EXPECT_EQ(music.clip(), manager.BGSoundPlay);
    EXPECT_TRUE(music.isPlaying());
    // A count of one shows that the match music replaced the lobby music on the same source.
    EXPECT_EQ(device().playingCount(), 1);

    manager.StopBG();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(device().playingCount(), 0);
}

TEST_F(SoundManagerTest, ClicksOverlapOnTheirOwnPlayer) {
    SoundManager& manager = MakeManager();
    manager.PlayButtonClick();
    manager.PlayButtonClick();
    // Both clicks start within one frame on a single source, so the second neither cuts off the
    // first nor is dropped.
    EXPECT_EQ(device().playingCount(), 2);
    EXPECT_EQ(manager.audioSourcePoolMy.size(), 3u) << "clicks take no effect player";
}

TEST_F(SoundManagerTest, SoundOffFreezesMusicAndEffectsUntilItIsOnAgain) {
    SoundManager& manager = MakeManager();
    manager.PlayBGLobby();
    manager.PlayPlayerGetGem(0);
    // Taken before the effect is played, because lending removes the source from the pool. The
    // reference is to the component itself and stays good afterwards.
    AudioSource& effect = *manager.audioSourcePoolOthers.front();
    manager.PlayEffectSound(gem, 2);

    // The argument means "sound off": 1 pauses the listener and 0 lets it run again.
    SoundManager::ApplySoundState(1);
    EXPECT_TRUE(AudioListener::IsPaused());
    // Thirty frames are five times the clip's length, enough to end it if paused time counted.
    Step(30);
    EXPECT_TRUE(effect.isPlaying()) << "a paused sound does not run out";
    EXPECT_TRUE(manager.BGPlayer->isPlaying());

    SoundManager::ApplySoundState(0);
    EXPECT_FALSE(AudioListener::IsPaused());
    // The effect had its whole length left, so it needs these frames to finish, while the looping
    // music goes on.
    Step(7);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_TRUE(manager.BGPlayer->isPlaying());
}

TEST_F(SoundManagerTest, SoundActivePlaysOnTheOwnPoolEachTimeItIsShown) {
    SoundManager& manager = MakeManager();
    GameObject& shown = GameObject::Create("Popup");
    // The object is switched off before the component is added, so that the clip is already set
    // when it is first shown.
    shown.SetActive(false);
    shown.AddComponent<SoundActive>().clip = gem;
    GameObject& silent = GameObject::Create("Quiet");
    silent.SetActive(false);
    // Without a clip, showing the object must neither play anything nor take a source from the
    // pool.
    silent.AddComponent<SoundActive>();

    shown.SetActive(true);
    silent.SetActive(true);
    EXPECT_EQ(device().playingCount(), 1);
    EXPECT_EQ(manager.audioSourcePoolMy.size(), 2u);
    shown.SetActive(false);
    shown.SetActive(true);
    // Hiding does not hand the source back early: with no frame in between, the second showing
    // takes another one, 3 - 2 = 1.
    EXPECT_EQ(manager.audioSourcePoolMy.size(), 1u);
    EXPECT_EQ(manager.audioSourcePoolOthers.size(), 3u);
}

// SDL's dummy audio driver for one test: the real mixer, no speaker.
class DummyAudioDriver {
public:
    // The old value is copied into a string first, since setenv may invalidate the pointer that
    // getenv returned.
    DummyAudioDriver() {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            previous_ = old;
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~DummyAudioDriver() {
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    // A copy would restore the environment a second time, when its own destructor runs.
    DummyAudioDriver(const DummyAudioDriver&) = delete;
    DummyAudioDriver& operator=(const DummyAudioDriver&) = delete;

private:
    // Empty when the variable was not set at all, in which case the destructor removes it instead
    // of setting it.
    std::optional<std::string> previous_;
};

TEST(SoundManagerMixerTest, TheGamesSoundsPlayThroughTheRealMixerWithTheSamePoolLimits) {
    // Declared before the engine, so that the variable is set when the device is created and is
    // restored after the engine is gone.
    const DummyAudioDriver driver;
    EngineOptions options;
    options.seed = 7;
    options.audio = CreateAudioDevice(false);
    Engine engine(std::move(options));
    // Without this check the test could pass on the null device and say nothing about the mixer.
    ASSERT_EQ(dynamic_cast<NullAudioDevice*>(&engine.audio()), nullptr) << "the mixer opened";
    SoundManager& manager = *SoundBuilder::BuildSoundManager().GetComponent<SoundManager>();
    // The first frame starts the manager, which the pools need before anything is played.
    engine.RunFrame();

    manager.PlayBGPlay();
    for (int i = 0; i < 4; ++i) {
        manager.PlayPlayerGetGem(0);
    }
    manager.PlayPlayerDie(5);
    // One music track, three of the four gems, and one sound from the others' pool.
    EXPECT_EQ(engine.audio().playingCount(), 1 + 3 + 1);
    SoundManager::ApplySoundState(1);
    EXPECT_TRUE(engine.audio().IsPaused());
    SoundManager::ApplySoundState(0);
    manager.StopBG();
    EXPECT_EQ(engine.audio().playingCount(), 4);
}

}  // namespace
}  // namespace gemfall::test
