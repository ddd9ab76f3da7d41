/*
 * Exercises AudioSource, AudioListener and Music on the null device, where a sound's progress is
 * measured in engine frames and so can be checked exactly. A typical test makes a clip and a
 * source, calls Play, advances with Step, and compares what the source reports with the device's
 * count of playing channels. Comparing both sides shows up sounds that a source has forgotten but
 * the device still holds. Time scale, listener pause, listener volume and music are set through
 * static calls, not on a source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Music.h"
#include "platform/core/Time.h"

namespace gemfall::test {
namespace {

// The headless engine plays through the null device: sounds keep their state
// machine without any output.
class AudioSourceTest : public EngineTest {
protected:
    // A silent mono clip; 0.1 s is six headless frames.
    static std::shared_ptr<AudioClip> MakeClip(float seconds, const char* name = "beep") {
        const auto frames = static_cast<std::size_t>(seconds * AudioClip::kSampleRate);
        return AudioClip::FromSamples(name, std::vector<std::int16_t>(frames, 1000));
    }

    // Play-on-awake is switched off so that a sound starts only where a test asks for it. A null
    // clip is allowed and is used for the one-shot and no-clip tests.
    AudioSource& MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false) {
        AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetClip(std::move(clip));
        source.SetLoop(loop);
        return source;
    }

    // The cast is unchecked and relies on the fixture's engine running on the null device; with
    // another device type it would be undefined behaviour.
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(engine().audio()); }
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthInUnscaledTime) {
    // Frozen or slowed game time must not hold a sound back.
    for (const float timeScale : {1.0f, 0.0f, 0.25f}) {
        SCOPED_TRACE(timeScale);
        Time::SetTimeScale(timeScale);
        // Each pass makes a fresh source. The one before has already ended, so the device count
        // can still be expected to reach zero.
        AudioSource& source = MakeSource(MakeClip(0.1f));
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        Step(6);
        EXPECT_TRUE(source.isPlaying()) << "counted from the frame after Play";
        // The seventh frame: six cover the 0.1 s, and the frame of Play itself is not counted.
        Step();
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(device().playingCount(), 0);
    }
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
    AudioSource& source = MakeSource(MakeClip(0.05f), true);
    source.Play();
    // The clip lasts three frames, so 120 frames take it through some forty rounds.
    Step(120);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device().playingCount(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainSoundWithoutStackingIt) {
    AudioSource& source = MakeSource(MakeClip(0.1f));
    source.Play();
    Step(4);
    // Four frames are already used. Had this call not rewound the sound, it would end three frames
    // later and the check after six more would fail.
    source.Play();
    // One channel, not two: the first sound must be given up when the second starts.
    EXPECT_EQ(device().playingCount(), 1);
    Step(6);
    EXPECT_TRUE(source.isPlaying()) << "the second Play starts from the beginning";
    Step();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheClipAlone) {
    const auto music = MakeClip(1.0f, "theme");
    const auto hit = MakeClip(0.1f, "hit");
    // The source loops, yet the one-shots below end by themselves, so the loop setting applies to
    // the main sound only.
    AudioSource& source = MakeSource(music, true);
    source.PlayOneShot(hit);
    source.PlayOneShot(hit, 0.5f);
    EXPECT_EQ(source.clip(), music);
    // Play has not been called yet; running one-shots alone make the source count as playing.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(device().playingCount(), 2);
    Step(7);
    EXPECT_FALSE(source.isPlaying());

    // Now a looping main sound and a one-shot run together, and a single Stop has to end both.
    source.Play();
    source.PlayOneShot(hit);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device().playingCount(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, ManyOneShotsFromOneSourceReuseItsSlots) {
    const auto hit = MakeClip(1.0f, "hit");
    AudioSource& source = MakeSource(nullptr);
    // No frame runs between the calls and each clip lasts a second, so none can end naturally.
    // Only replacing older one-shots keeps the count down.
    for (int i = 0; i < 20; ++i) {
        source.PlayOneShot(hit);
    }
    EXPECT_LE(device().playingCount(), 8) << "the oldest one-shots made room";
    source.Stop();
    // If a slot were reused without stopping its old sound, that channel would still be counted
    // here.
    EXPECT_EQ(device().playingCount(), 0) << "none was lost track of";
}

TEST_F(AudioSourceTest, TheGlobalPauseFreezesEverySoundAndResumesIt) {
    AudioSource& source = MakeSource(MakeClip(0.1f));
    source.Play();
    Step(3);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::IsPaused());
    // Sixty frames are ten times the clip's length. Only the 3 frames before and the 3 after the
    // pause count towards its six, and the next one ends it.
    Step(60);
    EXPECT_TRUE(source.isPlaying()) << "a paused sound still counts as playing";
    AudioListener::SetPause(false);
    Step(3);
    EXPECT_TRUE(source.isPlaying());
    Step();
    EXPECT_FALSE(source.isPlaying()) << "it ends after the rest of its length";
}

TEST_F(AudioSourceTest, ASourcePausedOnItsOwnStaysPausedAfterTheGlobalPause) {
    AudioSource& source = MakeSource(MakeClip(0.1f));
    source.Play();
    Step(3);
    source.Pause();
    // Unlike the global pause, a source's own pause makes it report that it is not playing.
    EXPECT_FALSE(source.isPlaying());
    AudioListener::SetPause(true);
    // Lifting the global pause must not resume every channel blindly, or this source would start
    // again without UnPause.
    AudioListener::SetPause(false);
    Step(60);
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    // Three frames before the pause and four now make the seven after which a 0.1 s clip has
    // ended.
    Step(4);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingStopsTheSound) {
    AudioSource& disabled = MakeSource(MakeClip(1.0f), true);
    AudioSource& inactive = MakeSource(MakeClip(1.0f), true);
    AudioSource& destroyed = MakeSource(MakeClip(1.0f), true);
    for (AudioSource* source : {&disabled, &inactive, &destroyed}) {
        source->Play();
    }
    EXPECT_EQ(device().playingCount(), 3);

    disabled.SetEnabled(false);
    inactive.gameObject().SetActive(false);
    // The reference must not be used after the Step below, so this source is checked only through
    // the device count.
    Object::Destroy(destroyed.gameObject());
    Step();
    EXPECT_EQ(device().playingCount(), 0);
    EXPECT_FALSE(disabled.isPlaying());
    EXPECT_FALSE(inactive.isPlaying());

    LogCapture log;
    // Play on a disabled source starts nothing and says so in the log, so no channel is held by a
    // source that cannot update it.
    disabled.Play();
    EXPECT_EQ(device().playingCount(), 0);
    EXPECT_TRUE(log.Contains("cannot play while disabled"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWheneverTheSourceIsEnabled) {
    GameObject& object = GameObject::Create("speaker");
    // Deactivated first so that the clip is in place before the source is first enabled;
    // play-on-awake is left at its default, which is on.
    object.SetActive(false);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetClip(MakeClip(1.0f));
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    source.SetEnabled(false);
    // Enabling starts the sound each time, not just the first, and at once: no frame runs before
    // the check.
    source.SetEnabled(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotThePlayingSound) {
    AudioSource& original = MakeSource(MakeClip(1.0f), true);
    original.SetVolume(0.4f);
    original.SetMute(true);
    original.Play();

    // The original is playing at this point. The copy must not take over its channel, or
    // destroying the copy would silence the original.
    GameObject& copy = Object::Instantiate(original.gameObject());
    const AudioSource* cloned = copy.GetComponent<AudioSource>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->clip(), original.clip());
    EXPECT_TRUE(cloned->loop());
    EXPECT_FLOAT_EQ(cloned->volume(), 0.4f);
    EXPECT_TRUE(cloned->mute());
    EXPECT_FALSE(cloned->playOnAwake());
    EXPECT_FALSE(cloned->isPlaying());
    EXPECT_EQ(device().playingCount(), 1);

    // Stopping the copy must not reach the original's sound.
    Object::Destroy(copy);
    Step();
    EXPECT_TRUE(original.isPlaying());
}

TEST_F(AudioSourceTest, VolumeMuteAndListenerVolumeReachThePlayingSound) {
    AudioSource& source = MakeSource(MakeClip(1.0f), true);
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(MakeClip(1.0f, "hit"), 0.5f);
    // The first free source channels, in order.
    const int main = AudioDevice::kMusicChannel + 1;
    // The numbers depend on the order above: Play took the first source channel and PlayOneShot
    // the next.
    const int oneShot = main + 1;
    EXPECT_FLOAT_EQ(device().GetChannelVolume(main), 0.5f);
    // The one-shot's own scale is multiplied by the source volume: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(device().GetChannelVolume(oneShot), 0.25f);

    AudioListener::SetVolume(0.5f);
    // Clamped to 1. With the listener at 0.5 the main sound gets 1 * 0.5 = 0.5 and the one-shot 1
    // * 0.5 * 0.5 = 0.25.
    source.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    EXPECT_FLOAT_EQ(device().GetChannelVolume(main), 0.5f);
    EXPECT_FLOAT_EQ(device().GetChannelVolume(oneShot), 0.25f);

    source.SetMute(true);
    EXPECT_FLOAT_EQ(device().GetChannelVolume(main), 0.0f);
    EXPECT_FLOAT_EQ(device().GetChannelVolume(oneShot), 0.0f);
    EXPECT_TRUE(source.isPlaying()) << "muted is still playing";
}

TEST_F(AudioSourceTest, MusicLoopsOnItsOwnChannelAndObeysThePause) {
    const auto theme = MakeClip(0.2f, "theme");
    Music::SetVolume(0.3f);
    Music::Play(theme);
    EXPECT_TRUE(Music::isPlaying());
    // Five times the theme's twelve frames, so it can only still be playing by looping.
    Step(60);
    EXPECT_TRUE(Music::isPlaying());

    // Every source channel busy: sounds are dropped with a warning, the music
    // is untouched.
    LogCapture log;
    std::vector<AudioSource*> sources;
    // Music holds one channel, so one source too many asks for a place. The last Play finds none
    // free, and as the sounds loop, none frees up by itself.
    for (int i = 0; i < AudioDevice::kChannelCount; ++i) {
        sources.push_back(&MakeSource(MakeClip(1.0f), true));
        sources.back()->Play();
    }
    EXPECT_EQ(device().playingCount(), AudioDevice::kChannelCount);
    EXPECT_FALSE(sources.back()->isPlaying());
    EXPECT_TRUE(log.Contains("busy"));
    EXPECT_TRUE(Music::isPlaying());
    EXPECT_FLOAT_EQ(Music::volume(), 0.3f);

    Music::Play(MakeClip(0.2f, "town"));
    EXPECT_TRUE(Music::isPlaying());
    Music::Stop();
    EXPECT_FALSE(Music::isPlaying());
    // Replacing the theme reused the music channel, and stopping it leaves just the looping
    // sources.
    EXPECT_EQ(device().playingCount(), AudioDevice::kChannelCount - 1);
}

TEST_F(AudioSourceTest, NothingToPlayIsLoggedAndIgnored) {
    AudioSource& source = MakeSource(nullptr);
    LogCapture log;
    source.Play();
    source.PlayOneShot(nullptr);
    source.SetClip(AudioClip::FromSamples("empty", {}));
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    // The exact count also catches a call that logs twice or a harmless one that logs at all.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.Contains("no clip"));
}

}  // namespace
}  // namespace gemfall::test
