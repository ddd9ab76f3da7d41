/*
 * Checks the sound generator by measuring what it returns: plain vectors of float samples that
 * need neither an engine nor an audio device. Most of it is one table whose entries each build a
 * signal, which a shared loop then tests for length, peak and pitch before converting it to a
 * clip. The later tests pin down exact values for the envelope, the note scale, the noise seed and
 * the conversion to 16 bits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace gemfall::test {
namespace {

using Signal = Synth::Signal;

// Zero counts as positive, so a wave that merely touches zero from above adds nothing. Starting at
// 1 also makes empty and one-sample signals give 0.
int SignChanges(const Signal& signal) {
    int changes = 0;
    for (std::size_t i = 1; i < signal.size(); ++i) {
        changes += (signal[i - 1] < 0.0f) != (signal[i] < 0.0f) ? 1 : 0;
    }
    return changes;
}

TEST(SynthTest, SoundsHaveTheirLengthPeakAndPitch) {
    struct Case {
        std::string name;
        // A function, so that each signal is made inside the loop, under the trace with its own
        // name.
        std::function<Signal()> make;
        float seconds;
        float minPeak;
        float maxPeak;
        // Sign changes of the waveform, twice its cycles; -1 when not pitched.
        int changes = -1;
    };
    const Case cases[] = {
        {"sine", [] { return Synth::Tone(Waveform::Sine, 441.0f, 1.0f, 0.8f); }, 1.0f, 0.79f, 0.8f,
         882},
        // An even glide from 200 to 800 Hz makes 0.25 * 600 / ln 4 = 108 cycles.
        {"square glide", [] { return Synth::Sweep(Waveform::Square, 200.0f, 800.0f, 0.25f, 0.5f); },
         0.25f, 0.5f, 0.5f, 216},
        {"triangle", [] { return Synth::Tone(Waveform::Triangle, 100.0f, 0.5f); }, 0.5f, 0.99f,
         1.0f, 100},
        {"saw", [] { return Synth::Tone(Waveform::Saw, 220.0f, 0.5f, 0.6f); }, 0.5f, 0.59f, 0.6f,
         220},
        {"noise burst",
         [] {
             Signal s = Synth::Noise(0.2f, 99);
             // No attack and a decay to nothing over the full 0.2 s, so the peak lies near the
             // start. Noise is random, hence the wide bounds.
             Synth::ApplyEnvelope(s, {0.0f, 0.2f, 0.0f, 0.0f});
             return s;
         },
         0.2f, 0.5f, 1.0f},
        // Filtered noise keeps its length but loses most of its loudness.
        {"whoosh",
         [] {
             Signal s = Synth::Noise(0.3f, 7);
             Synth::LowPass(s, 300.0f);
             return s;
         },
         0.3f, 0.02f, 0.4f},
        // Low tones pass the filter nearly whole.
        {"filtered bass",
         [] {
             // 50 Hz for 0.2 s is ten cycles, so twenty sign changes, far below the 2000 Hz
             // cutoff.
             Signal s = Synth::Tone(Waveform::Sine, 50.0f, 0.2f);
             Synth::LowPass(s, 2000.0f);
             return s;
         },
         0.2f, 0.95f, 1.0f, 20},
        {"click",
         [] {
             Signal s = Synth::Sweep(Waveform::Square, 1200.0f, 600.0f, 0.03f, 0.4f);
             Synth::ApplyEnvelope(s, {0.001f, 0.01f, 0.3f, 0.01f});
             return s;
         },
         0.03f, 0.3f, 0.4f},
        {"jingle",
         [] {
             // Three notes of 0.1 s and 0.05 s of silence add up to 0.35 s.
             return Synth::Concat({Synth::Tone(Waveform::Triangle, Synth::NoteHz(3), 0.1f),
                                   Synth::Tone(Waveform::Triangle, Synth::NoteHz(7), 0.1f),
                                   Synth::Tone(Waveform::Triangle, Synth::NoteHz(10), 0.1f),
                                   Synth::Silence(0.05f)});
         },
         0.35f, 0.99f, 1.0f},
        {"mix",
         [] {
             Signal s = Synth::Tone(Waveform::Sine, 300.0f, 0.3f, 0.5f);
             // Mixed in from 0.1 s on, the second tone runs past the end and stretches the signal
             // to 0.4 s. At 300 Hz the offset is 30 whole cycles, so the waves line up and the
             // peaks add: 0.5 + 0.5 = 1.
             Synth::MixInto(s, Synth::Tone(Waveform::Sine, 300.0f, 0.3f, 0.5f), 0.1f);
             return s;
         },
         0.4f, 0.6f, 1.0f},
        {"normalized",
         [] {
             Signal s = Synth::Tone(Waveform::Sine, 200.0f, 0.1f, 0.2f);
             // Normalizing also raises quiet signals: a peak of 0.2 is scaled by 4.5 to reach 0.9.
             Synth::Normalize(s, 0.9f);
             return s;
         },
         0.1f, 0.899f, 0.901f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Signal signal = c.make();
        // Lengths are whole samples, so a duration may be off by up to one of them.
        EXPECT_NEAR(Synth::Seconds(signal), c.seconds, 1.0f / AudioClip::kSampleRate);
        EXPECT_GE(Synth::Peak(signal), c.minPeak);
        EXPECT_LE(Synth::Peak(signal), c.maxPeak);
        if (c.changes >= 0) {
            // Where a wave starts and stops can cost a crossing or two: 441 cycles need not give
            // exactly 882 changes.
            EXPECT_NEAR(SignChanges(signal), c.changes, 3);
        }
        const auto clip = Synth::ToClip(c.name, signal);
        ASSERT_NE(clip, nullptr);
        // One frame for each sample, so the clip is mono and nothing is resampled.
        EXPECT_EQ(clip->frameCount(), static_cast<int>(signal.size()));
    }
}

TEST(SynthTest, TheEnvelopeStartsAndEndsInSilence) {
    Signal tone = Synth::Tone(Waveform::Square, 440.0f, 0.2f);
    // Attack, decay, sustain level and release. The level reaches 1 at 0.01 s, settles at 0.5 by
    // 0.06 s and falls from 0.15 s to zero at 0.2 s, so the 0.1 s probe below lies in the
    // sustained part.
    Synth::ApplyEnvelope(tone, {0.01f, 0.05f, 0.5f, 0.05f});
    EXPECT_FLOAT_EQ(tone.front(), 0.0f);
    EXPECT_FLOAT_EQ(tone.back(), 0.0f);
    // Square samples are ±1, so the envelope itself shows in their size.
    EXPECT_NEAR(std::abs(tone[Synth::SampleCount(0.01f)]), 1.0f, 0.01f);
    EXPECT_NEAR(std::abs(tone[Synth::SampleCount(0.1f)]), 0.5f, 0.01f);
}

TEST(SynthTest, NotesFollowTheEqualTemperedScale) {
    // The argument counts semitones from 440 Hz, each a factor of 2^(1/12), so 12 doubles the
    // pitch and -24 quarters it.
    EXPECT_FLOAT_EQ(Synth::NoteHz(0), 440.0f);
    EXPECT_FLOAT_EQ(Synth::NoteHz(12), 880.0f);
    EXPECT_NEAR(Synth::NoteHz(3), 523.25f, 0.01f);
    EXPECT_FLOAT_EQ(Synth::NoteHz(-24), 110.0f);
}

TEST(SynthTest, NoiseIsTheSameForTheSameSeed) {
    // Compared sample by sample with no tolerance, so the seed alone must decide the noise.
    EXPECT_EQ(Synth::Noise(0.05f, 5), Synth::Noise(0.05f, 5));
    EXPECT_NE(Synth::Noise(0.05f, 5), Synth::Noise(0.05f, 6));
}

TEST(SynthTest, ClipsAreClippedToSixteenBits) {
    const auto clip = Synth::ToClip("loud", {2.0f, -2.0f, 0.5f});
    ASSERT_NE(clip, nullptr);
    // Out-of-range input is held at ±1 and then scaled by 32767, so the low end is -32767, not
    // -32768. 0.5 gives 16383.5, which is rounded and not cut off.
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{32767, -32767, 16384}));
}

}  // namespace
}  // namespace gemfall::test
