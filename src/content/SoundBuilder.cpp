#include "content/SoundBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "data/JsonReader.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace gemfall {
namespace {

using Signal = Synth::Signal;

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// --- Finishing -----------------------------------------------------------

// Centres the signal on zero, sets its loudest sample to `peak`, softens both
// ends to silence (so a loop meets itself without a click) and makes the
// clip.
std::shared_ptr<AudioClip> MakeClip(const char* name, const Signal& signal, float peak,
                                    float fadeSeconds = 0.001f) {
    // Four running sums and extremes: independent chains keep the pipeline full.
    std::array<double, 4> sums{};
    std::array<float, 4> highs{};
    std::array<float, 4> lows{};
    const std::size_t whole = signal.size() / 4 * 4;
    for (std::size_t i = 0; i < whole; i += 4) {
        for (std::size_t lane = 0; lane < 4; ++lane) {
            const float sample = signal[i + lane];
            sums[lane] += sample;
            highs[lane] = std::max(highs[lane], sample);
            lows[lane] = std::min(lows[lane], sample);
        }
    }
    for (std::size_t i = whole; i < signal.size(); ++i) {
        sums[0] += signal[i];
        highs[0] = std::max(highs[0], signal[i]);
        lows[0] = std::min(lows[0], signal[i]);
    }
    const double sum = sums[0] + sums[1] + sums[2] + sums[3];
    const float mean = signal.empty() ? 0.0f : static_cast<float>(sum / signal.size());
    const float high = std::max(std::max(highs[0], highs[1]), std::max(highs[2], highs[3]));
    const float low = std::min(std::min(lows[0], lows[1]), std::min(lows[2], lows[3]));
    const float loudest = std::max(high - mean, mean - low);
    const float scale = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
    std::vector<std::int16_t> samples(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const float value = (signal[i] - mean) * scale;
        // Round half away from zero without a library call per sample.
        samples[i] = static_cast<std::int16_t>(value + (value < 0.0f ? -0.5f : 0.5f));
    }
    const std::size_t fade =
        std::min(signal.size() / 2, static_cast<std::size_t>(kRate * fadeSeconds));
    for (std::size_t i = 0; i < fade; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(fade);
        std::int16_t& head = samples[i];
        std::int16_t& tail = samples[samples.size() - 1 - i];
        head = static_cast<std::int16_t>(static_cast<float>(head) * gain);
        tail = static_cast<std::int16_t>(static_cast<float>(tail) * gain);
    }
    return AudioClip::FromSamples(name, std::move(samples));
}

// --- Effect sounds (short: the engine's Synth blocks are quick enough) ------

std::shared_ptr<AudioClip> MakeClick() {
    Signal tick = Synth::Tone(Waveform::Sine, 1760.0f, 0.04f, 0.8f);
    Synth::MixInto(tick, Synth::Tone(Waveform::Sine, 3520.0f, 0.02f, 0.25f));
    Signal snap = Synth::Noise(0.012f, 11, 0.35f);
    Synth::LowPass(snap, 5000.0f);
    Synth::MixInto(tick, snap);
    Synth::ApplyEnvelope(tick, Envelope{0.001f, 0.015f, 0.25f, 0.02f});
    return MakeClip("ButtonClick", tick, 0.55f);
}

std::shared_ptr<AudioClip> MakeThrow() {
    // A whoosh: air noise with a rising tone under it.
    Signal whoosh = Synth::Noise(0.24f, 23, 0.8f);
    Synth::LowPass(whoosh, 1800.0f);
    Synth::LowPass(whoosh, 2400.0f);
    Signal swish = Synth::Sweep(Waveform::Triangle, 260.0f, 820.0f, 0.2f, 0.25f);
    Synth::ApplyEnvelope(swish, Envelope{0.03f, 0.08f, 0.5f, 0.1f});
    Synth::ApplyEnvelope(whoosh, Envelope{0.06f, 0.08f, 0.6f, 0.12f});
    Synth::MixInto(whoosh, swish, 0.01f);
    return MakeClip("ThrowWeapon", whoosh, 0.7f);
}

std::shared_ptr<AudioClip> MakeHit() {
    // A thud with a crack on top.
    Signal thud = Synth::Sweep(Waveform::Sine, 210.0f, 55.0f, 0.22f, 1.0f);
    Synth::ApplyEnvelope(thud, Envelope{0.002f, 0.07f, 0.35f, 0.12f});
    Signal crack = Synth::Noise(0.07f, 37, 0.7f);
    Synth::LowPass(crack, 3200.0f);
    Synth::ApplyEnvelope(crack, Envelope{0.001f, 0.02f, 0.3f, 0.04f});
    Synth::MixInto(thud, crack);
    return MakeClip("Hit", thud, 0.9f);
}

// A bell-like note: a sine with a quieter octave, struck and ringing out.
Signal Chime(int semitones, float seconds, float amplitude) {
    const float hz = Synth::NoteHz(semitones);
    Signal note = Synth::Tone(Waveform::Sine, hz, seconds, amplitude);
    Synth::MixInto(note, Synth::Tone(Waveform::Sine, hz * 2.0f, seconds, amplitude * 0.3f));
    Synth::MixInto(note, Synth::Tone(Waveform::Sine, hz * 3.0f, seconds, amplitude * 0.08f));
    Synth::ApplyEnvelope(note, Envelope{0.003f, 0.06f, 0.35f, seconds * 0.6f});
    return note;
}

std::shared_ptr<AudioClip> MakeGetGem() {
    // Two rising notes a fifth apart: E6 then B6.
    Signal gem = Chime(19, 0.16f, 0.7f);
    Synth::MixInto(gem, Chime(26, 0.22f, 0.8f), 0.07f);
    return MakeClip("GetGem", gem, 0.75f);
}

std::shared_ptr<AudioClip> MakeDie() {
    // A falling groan over a soft rumble.
    Signal fall = Synth::Sweep(Waveform::Triangle, 520.0f, 110.0f, 0.65f, 0.7f);
    Synth::MixInto(fall, Synth::Sweep(Waveform::Sine, 260.0f, 55.0f, 0.65f, 0.5f));
    Signal rumble = Synth::Noise(0.5f, 41, 0.6f);
    Synth::LowPass(rumble, 500.0f);
    Synth::LowPass(rumble, 700.0f);
    Synth::MixInto(fall, rumble, 0.02f);
    Synth::ApplyEnvelope(fall, Envelope{0.01f, 0.2f, 0.6f, 0.3f});
    return MakeClip("Die", fall, 0.85f);
}

std::shared_ptr<AudioClip> MakeRevive() {
    // A rising C major arpeggio that sparkles.
    Signal rise;
    const int notes[] = {3, 7, 10, 15, 19};
    float at = 0.0f;
    for (const int note : notes) {
        Signal tone = Synth::Tone(Waveform::Triangle, Synth::NoteHz(note), 0.28f, 0.5f);
        Synth::MixInto(tone, Synth::Tone(Waveform::Sine, Synth::NoteHz(note + 12), 0.28f, 0.2f));
        Synth::ApplyEnvelope(tone, Envelope{0.005f, 0.08f, 0.4f, 0.16f});
        Synth::MixInto(rise, tone, at);
        at += 0.065f;
    }
    return MakeClip("Revive", rise, 0.8f);
}

std::shared_ptr<AudioClip> MakeStartGame() {
    // A short fanfare: G4, C5, E5, then a held C major chord.
    Signal fanfare;
    const int lead[] = {-2, 3, 7};
    float at = 0.0f;
    for (const int note : lead) {
        Signal tone = Synth::Tone(Waveform::Square, Synth::NoteHz(note), 0.12f, 0.35f);
        Synth::LowPass(tone, 2500.0f);
        Synth::ApplyEnvelope(tone, Envelope{0.005f, 0.04f, 0.6f, 0.04f});
        Synth::MixInto(fanfare, tone, at);
        at += 0.13f;
    }
    for (const int note : {3, 7, 10, 15}) {
        Signal tone = Synth::Tone(Waveform::Saw, Synth::NoteHz(note), 0.6f, 0.22f);
        Synth::LowPass(tone, 1800.0f);
        Synth::ApplyEnvelope(tone, Envelope{0.01f, 0.15f, 0.55f, 0.3f});
        Synth::MixInto(fanfare, tone, at);
    }
    return MakeClip("StartGame", fanfare, 0.85f);
}

std::shared_ptr<AudioClip> MakeExpUp() {
    Signal blip = Synth::Sweep(Waveform::Sine, 620.0f, 1480.0f, 0.14f, 0.8f);
    Synth::MixInto(blip, Synth::Sweep(Waveform::Triangle, 1240.0f, 2960.0f, 0.14f, 0.15f));
    Synth::ApplyEnvelope(blip, Envelope{0.004f, 0.04f, 0.6f, 0.06f});
    return MakeClip("ExpUp", blip, 0.6f);
}

std::shared_ptr<AudioClip> MakeGetGold() {
    // Coins settling: three quick bright chimes, the last one ringing.
    Signal coins = Chime(24, 0.09f, 0.55f);
    Synth::MixInto(coins, Chime(28, 0.09f, 0.55f), 0.06f);
    Synth::MixInto(coins, Chime(31, 0.3f, 0.7f), 0.12f);
    return MakeClip("GetGold", coins, 0.7f);
}

// --- Music (long: notes are written straight into the mix) ---------------

// One period of a sine, looked up instead of computed for every sample.
class SineTable {
public:
    SineTable() {
        for (std::size_t i = 0; i < kSize; ++i) {
            table_[i] = std::sin(kTwoPi * static_cast<float>(i) / static_cast<float>(kSize));
        }
    }
    float operator()(float phase) const {
        // Through int: a float to 64-bit unsigned conversion is slow on x86.
        const float position = phase * static_cast<float>(kSize);
        const int whole = static_cast<int>(position);
        const float fraction = position - static_cast<float>(whole);
        const auto index = static_cast<unsigned>(whole);
        const float a = table_[index & (kSize - 1)];
        const float b = table_[(index + 1) & (kSize - 1)];
        return a + (b - a) * fraction;
    }

private:
    static constexpr std::size_t kSize = 4096;
    std::array<float, kSize> table_{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

enum class Timbre {
    // Pure and round.
    Sine,
    // Sine with a soft second and third harmonic, for pads.
    Warm,
    Triangle,
    // Bright; used under a low-pass.
    Saw,
    Square
};

struct Note {
    Timbre timbre = Timbre::Sine;
    float hz = 440.0f;
    float start = 0.0f;
    float length = 0.5f;
    float amplitude = 0.2f;
    float attack = 0.005f;
    // Seconds for the level to fall by about two thirds towards `sustain`.
    float decay = 0.2f;
    float sustain = 0.5f;
    float release = 0.05f;
    // One-pole low-pass on the note; 0 leaves it open.
    float cutoffHz = 0.0f;
};

template <Timbre kTimbre>
float Oscillate(const SineTable& sine, float phase) {
    if constexpr (kTimbre == Timbre::Sine) {
        return sine(phase);
    } else if constexpr (kTimbre == Timbre::Warm) {
        // The table wraps any phase, so the harmonics need no folding.
        return sine(phase) + 0.3f * sine(phase * 2.0f) + 0.12f * sine(phase * 3.0f);
    } else if constexpr (kTimbre == Timbre::Triangle) {
        return 1.0f - 4.0f * std::abs(phase - 0.5f);
    } else if constexpr (kTimbre == Timbre::Saw) {
        return 2.0f * phase - 1.0f;
    } else {
        return phase < 0.5f ? 0.8f : -0.8f;
    }
}

// Adds the note into `mix`, cut off where the mix ends.
template <Timbre kTimbre, bool kFiltered>
void RenderNote(Signal& mix, const Note& note) {
    const SineTable& sine = Sine();
    const auto first = static_cast<std::size_t>(note.start * kRate);
    const auto count = static_cast<std::size_t>(note.length * kRate);
    if (first >= mix.size()) {
        return;
    }
    const std::size_t end = std::min(mix.size(), first + count);
    const float step = note.hz / kRate;
    const float attackSamples = std::max(1.0f, note.attack * kRate);
    const float attackStep = 1.0f / attackSamples;
    const float releaseStep = 1.0f / std::max(1.0f, note.release * kRate);
    const float decayPerSample = std::exp(-1.0f / std::max(1.0f, note.decay * kRate));
    const float filter = kFiltered ? 1.0f - std::exp(-kTwoPi * note.cutoffHz / kRate) : 1.0f;
    const auto attackEnd = first + static_cast<std::size_t>(attackSamples);
    const float keep = 1.0f - filter;
    float phase = 0.0f;
    // Level above the sustain; the decay shrinks it (one multiply a sample,
    // the shortest dependency chain).
    float excess = 1.0f - note.sustain;
    float filtered = 0.0f;
    float* out = mix.data();
    // Samples done and samples left, counted in floats to keep integer
    // conversions out of the loop.
    float done = 0.0f;
    float left = static_cast<float>(static_cast<std::int64_t>(end - first));
    for (std::size_t i = first; i < end; ++i) {
        float gain;
        if (i < attackEnd) {
            gain = done * attackStep;
        } else {
            excess *= decayPerSample;
            gain = note.sustain + excess;
        }
        gain *= std::min(1.0f, left * releaseStep);
        done += 1.0f;
        left -= 1.0f;
        float wave = Oscillate<kTimbre>(sine, phase);
        if constexpr (kFiltered) {
            filtered = filtered * keep + filter * wave;
            wave = filtered;
        }
        out[i] += note.amplitude * gain * wave;
        phase += step;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
    }
}

template <Timbre kTimbre>
void RenderNote(Signal& mix, const Note& note) {
    // The filter's feedback is the slowest step of a sample: skipped when open.
    if (note.cutoffHz > 0.0f) {
        RenderNote<kTimbre, true>(mix, note);
    } else {
        RenderNote<kTimbre, false>(mix, note);
    }
}

void AddNote(Signal& mix, const Note& note) {
    switch (note.timbre) {
        case Timbre::Sine:
            return RenderNote<Timbre::Sine>(mix, note);
        case Timbre::Warm:
            return RenderNote<Timbre::Warm>(mix, note);
        case Timbre::Triangle:
            return RenderNote<Timbre::Triangle>(mix, note);
        case Timbre::Saw:
            return RenderNote<Timbre::Saw>(mix, note);
        case Timbre::Square:
            return RenderNote<Timbre::Square>(mix, note);
    }
}

// A drum: a sine whose pitch falls from `startHz` to `endHz`, with a noise
// layer, both dying away exponentially.
void AddDrum(Signal& mix, float start, float seconds, float startHz, float endHz, float amplitude,
             float noiseAmount, float noiseCutoffHz, std::uint32_t seed) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const std::size_t end = std::min(mix.size(), first + static_cast<std::size_t>(seconds * kRate));
    const float samples = seconds * kRate;
    const float glide = std::pow(endHz / startHz, 1.0f / samples);
    const float fall = std::exp(-5.0f / samples);
    const float filter = 1.0f - std::exp(-kTwoPi * noiseCutoffHz / kRate);
    float hz = startHz;
    float phase = 0.0f;
    float level = 1.0f;
    float noiseLow = 0.0f;
    const SineTable& sine = Sine();
    std::uint32_t state = seed | 1u;
    for (std::size_t i = first; i < end; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        noiseLow += filter * (white - noiseLow);
        // Short attack against a click at the drum's start.
        const float onset = std::min(1.0f, static_cast<float>(i - first) / 40.0f);
        const float body = sine(phase) * (1.0f - noiseAmount) + noiseLow * noiseAmount;
        mix[i] += amplitude * onset * level * body;
        level *= fall;
        phase += hz / kRate;
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
        hz *= glide;
    }
}

// A hi-hat: bright noise (white noise less its lows), very short.
void AddHat(Signal& mix, float start, float seconds, float amplitude, std::uint32_t seed) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const std::size_t end = std::min(mix.size(), first + static_cast<std::size_t>(seconds * kRate));
    const float fall = std::exp(-6.0f / (seconds * kRate));
    const float filter = 1.0f - std::exp(-kTwoPi * 6000.0f / kRate);
    float level = 1.0f;
    float low = 0.0f;
    std::uint32_t state = seed | 1u;
    for (std::size_t i = first; i < end; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
        low += filter * (white - low);
        const float onset = std::min(1.0f, static_cast<float>(i - first) / 20.0f);
        mix[i] += amplitude * onset * level * (white - low);
        level *= fall;
    }
}

float Hz(int semitonesFromA4) {
    return Synth::NoteHz(semitonesFromA4);
}

// Chords as semitones from A4: root, third, fifth.
struct Chord {
    int root;
    int third;
    int fifth;
};

// The accompaniment of a loop repeats after its first half: it is rendered
// once and copied, which halves the work of start-up.
void RepeatFirstHalf(Signal& mix) {
    const std::size_t half = mix.size() / 2;
    std::copy(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(half),
              mix.begin() + static_cast<std::ptrdiff_t>(half));
}

std::shared_ptr<AudioClip> MakeLobbyMusic() {
    // I – vi – IV – V in C, one bar each at 84 beats a minute, twice; the
    // second pass lifts the arpeggio an octave.
    constexpr float kBeat = 60.0f / 84.0f;
    constexpr float kBar = kBeat * 4.0f;
    const Chord chords[] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    constexpr int kBars = 8;
    Signal mix = Synth::Silence(kBar * kBars);
    for (int bar = 0; bar < kBars / 2; ++bar) {
        const Chord& chord = chords[bar];
        const float barStart = kBar * static_cast<float>(bar);
        // Pad: the triad held through the bar.
        for (const int tone : {chord.root, chord.third, chord.fifth}) {
            AddNote(mix, {Timbre::Warm, Hz(tone), barStart, kBar, 0.09f, 0.35f, 1.0f, 0.8f, 0.5f});
        }
        // Bass on beats one and three.
        for (int beat = 0; beat < 4; beat += 2) {
            AddNote(mix, {Timbre::Triangle, Hz(chord.root - 24),
                          barStart + kBeat * static_cast<float>(beat), kBeat * 1.8f, 0.32f, 0.01f,
                          0.5f, 0.6f, 0.2f, 600.0f});
        }
        // A soft shaker on the off-beats.
        for (int beat = 0; beat < 4; ++beat) {
            AddHat(mix, barStart + kBeat * (static_cast<float>(beat) + 0.5f), 0.05f, 0.05f,
                   static_cast<std::uint32_t>(101 + bar * 4 + beat));
        }
    }
    RepeatFirstHalf(mix);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = chords[bar % 4];
        const float barStart = kBar * static_cast<float>(bar);
        // Arpeggio in eighths: a plucked sine through the chord.
        const int lift = bar >= 4 ? 12 : 0;
        const int pattern[] = {chord.root + 12,  chord.fifth + 12, chord.third + 24,
                               chord.fifth + 12, chord.root + 24,  chord.fifth + 12,
                               chord.third + 24, chord.fifth + 12};
        for (int step = 0; step < 8; ++step) {
            AddNote(mix, {Timbre::Sine, Hz(pattern[step] + lift),
                          barStart + kBeat * 0.5f * static_cast<float>(step), kBeat * 0.6f, 0.14f,
                          0.004f, 0.18f, 0.15f, 0.12f});
        }
    }
    return MakeClip("BGSoundLobby", mix, 0.6f, 0.004f);
}

std::shared_ptr<AudioClip> MakeMatchMusic() {
    // i – VI – III – VII in A minor at 140 beats a minute: four-on-the-floor
    // kick, snare on two and four, eighth hats, a pumping saw bass and a
    // sixteenth-note square arpeggio.
    constexpr float kBeat = 60.0f / 140.0f;
    constexpr float kBar = kBeat * 4.0f;
    constexpr float kSixteenth = kBeat * 0.25f;
    const Chord chords[] = {{-12, -9, -5}, {-16, -12, -9}, {-9, -5, -2}, {-14, -10, -7}};
    constexpr int kBars = 8;
    Signal mix = Synth::Silence(kBar * kBars);
    for (int bar = 0; bar < kBars / 2; ++bar) {
        const Chord& chord = chords[bar];
        const float barStart = kBar * static_cast<float>(bar);
        for (int beat = 0; beat < 4; ++beat) {
            const float at = barStart + kBeat * static_cast<float>(beat);
            AddDrum(mix, at, 0.22f, 140.0f, 42.0f, 0.9f, 0.05f, 2000.0f,
                    static_cast<std::uint32_t>(7 + beat));
            if (beat % 2 == 1) {
                AddDrum(mix, at, 0.16f, 230.0f, 160.0f, 0.45f, 0.7f, 5000.0f,
                        static_cast<std::uint32_t>(311 + bar * 4 + beat));
            }
            for (int half = 0; half < 2; ++half) {
                AddHat(mix, at + kBeat * 0.5f * static_cast<float>(half), 0.035f,
                       half == 1 ? 0.16f : 0.09f, static_cast<std::uint32_t>(907 + bar * 8 + beat));
            }
        }
        // Bass in eighths, root with an octave jump on the off-beats.
        for (int step = 0; step < 8; ++step) {
            const int octave = step % 2 == 1 ? 12 : 0;
            AddNote(mix, {Timbre::Saw, Hz(chord.root - 24 + octave),
                          barStart + kBeat * 0.5f * static_cast<float>(step), kBeat * 0.45f, 0.3f,
                          0.003f, 0.08f, 0.5f, 0.03f, 420.0f});
        }
        // A held chord under it all, kept low in the mix.
        for (const int tone : {chord.root, chord.third, chord.fifth}) {
            AddNote(mix, {Timbre::Saw, Hz(tone), barStart, kBar, 0.04f, 0.05f, 0.5f, 0.7f, 0.1f,
                          900.0f});
        }
    }
    RepeatFirstHalf(mix);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = chords[bar % 4];
        const float barStart = kBar * static_cast<float>(bar);
        // Arpeggio in sixteenths; the second half of the loop climbs higher.
        const int top = bar >= 4 ? chord.root + 24 : chord.fifth + 12;
        const int pattern[] = {chord.root + 12, chord.third + 12, chord.fifth + 12, top};
        for (int step = 0; step < 16; ++step) {
            AddNote(mix, {Timbre::Square, Hz(pattern[step % 4]),
                          barStart + kSixteenth * static_cast<float>(step), kSixteenth * 0.85f,
                          step % 4 == 0 ? 0.09f : 0.06f, 0.003f, 0.05f, 0.3f, 0.02f, 2200.0f});
        }
    }
    return MakeClip("BGSoundPlay", mix, 0.7f, 0.004f);
}

}  // namespace

SoundSet SoundBuilder::Build() {
    SoundSet set;
    set.throwWeapon = MakeThrow();
    set.hit = MakeHit();
    set.getGem = MakeGetGem();
    set.die = MakeDie();
    set.revive = MakeRevive();
    set.buttonClick = MakeClick();
    set.startGame = MakeStartGame();
    set.expUp = MakeExpUp();
    set.getGold = MakeGetGold();
    set.lobbyMusic = MakeLobbyMusic();
    set.matchMusic = MakeMatchMusic();
    return set;
}

void SoundBuilder::ReadConfig(const JsonReader::Node& root, SoundManager& manager,
                              Volumes& volumes) {
    if (!root.IsObject(true)) {
        return;
    }
    // Written as a percentage; a fraction of one is as good.
    float others = static_cast<float>(manager.ememySoundVolume);
    if (root["ememySoundVolume"].Read(others, {0, 100})) {
        manager.ememySoundVolume = static_cast<int>(std::lround(others));
    }
    root["EffectSoundCountMy"].Read(manager.EffectSoundCountMy, {0, kMostEffectPlayers});
    root["EffectSoundCountOther"].Read(manager.EffectSoundCountOther, {0, kMostEffectPlayers});
    root["BGVolume"].Read(volumes.music, {0, 1});
    root["ButtonClickVolume"].Read(volumes.click, {0, 1});
}

const SoundSet& SoundBuilder::Shared() {
    static const SoundSet set = Build();
    return set;
}

GameObject& SoundBuilder::BuildSoundManager(Transform* parent) {
    const SoundSet& sounds = Shared();
    GameObject& object = GameObject::Create("SoundManager", parent);
    SoundManager& manager = object.AddComponent<SoundManager>();

    Volumes volumes;
    JsonReader reader{std::string(kConfigFile)};
    if (reader.ReadFile()) {
        ReadConfig(reader.Root(), manager, volumes);
    }
    const float musicVolume = volumes.music;
    const float clickVolume = volumes.click;

    auto& music = GameObject::Create("BGPlayer", &object.transform()).AddComponent<AudioSource>();
    music.SetPlayOnAwake(false);
    music.SetLoop(true);
    music.SetVolume(std::clamp(musicVolume, 0.0f, 1.0f));
    auto& click =
        GameObject::Create("SoundPlayer01", &object.transform()).AddComponent<AudioSource>();
    click.SetPlayOnAwake(false);
    click.SetVolume(std::clamp(clickVolume, 0.0f, 1.0f));

    manager.BGSoundLobby = sounds.lobbyMusic;
    manager.BGSoundPlay = sounds.matchMusic;
    manager.BGPlayer = music;
    manager.ButtonClick = sounds.buttonClick;
    manager.SoundPlayer01 = click;
    manager.SoundRevive = sounds.revive;
    manager.SoundDie = sounds.die;
    manager.SoundGetGem = sounds.getGem;
    return object;
}

}  // namespace gemfall
