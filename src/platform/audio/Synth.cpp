/*
 * Builds sounds as plain arrays of float samples and converts them to 16-bit clips at the end.
 * Sweep, Noise and Silence create a signal, the envelope and low-pass change it in place, and
 * MixInto and Concat combine several. Lengths in seconds become samples through SampleCount, so
 * all signals share the clip rate. Sums may go beyond -1..1 along the way; Normalize can bring
 * them back before ToClip cuts off the excess.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.h"

namespace gemfall {
namespace {

constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

// One cycle of the wave, `phase` in [0, 1).
float Wave(Waveform wave, float phase) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(2.0f * std::numbers::pi_v<float> * phase);
        case Waveform::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        // Triangle and saw both start a cycle at -1. The triangle reaches 1 at phase 0.5 and falls
        // back, while the saw climbs through the whole cycle and then jumps down.
        case Waveform::Triangle:
            return 1.0f - 4.0f * std::abs(phase - 0.5f);
        case Waveform::Saw:
            return 2.0f * phase - 1.0f;
    }
    return 0.0f;
}

}  // namespace

int Synth::SampleCount(float seconds) {
    // Rounds to the nearest sample, so 0.01 seconds is 441 samples at 44100 Hz. Zero or negative
    // lengths give 0, which keeps the cast to an unsigned size valid for callers.
    return seconds > 0.0f ? static_cast<int>(std::lround(seconds * kRate)) : 0;
}

float Synth::Seconds(const Signal& signal) {
    return static_cast<float>(signal.size()) / kRate;
}

Synth::Signal Synth::Sweep(Waveform wave, float startHz, float endHz, float seconds,
                           float amplitude) {
    Signal out(static_cast<std::size_t>(SampleCount(seconds)));
    // A glide by ratio needs both ends above zero, otherwise the division or the power breaks
    // down; other ranges glide linearly. From 440 to 880 Hz the halfway pitch is about 622 Hz by
    // ratio, where a linear glide would give 660.
    const bool glideByRatio = startHz > 0.0f && endHz > 0.0f;
    const float count = static_cast<float>(out.size());
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / count;
        const float hz =
            glideByRatio ? startHz * std::pow(endHz / startHz, t) : startHz + (endHz - startHz) * t;
        out[i] = amplitude * Wave(wave, static_cast<float>(phase));
        // Phase is summed step by step rather than computed from the time, so a changing pitch
        // causes no jumps in the wave. Dropping the whole cycles keeps it in the range Wave
        // expects.
        phase += hz / kRate;
        phase -= std::floor(phase);
    }
    return out;
}

Synth::Signal Synth::Noise(float seconds, std::uint32_t seed, float amplitude) {
    Signal out(static_cast<std::size_t>(SampleCount(seconds)));
    // xorshift32: tiny, and the same everywhere; it never leaves state 0.
    std::uint32_t state = seed != 0 ? seed : 0x9E3779B9u;
    for (float& sample : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The state runs from 1 to 2^32 - 1, so dividing by 2^31 and subtracting 1 spreads it over
        // -1..1.
        sample = amplitude * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    }
    return out;
}

Synth::Signal Synth::Silence(float seconds) {
    return Signal(static_cast<std::size_t>(SampleCount(seconds)), 0.0f);
}

void Synth::ApplyEnvelope(Signal& signal, const Envelope& envelope) {
    const float length = Seconds(signal);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float gain = envelope.sustain;
        // A stage of zero length is skipped by these comparisons, so neither division can be by
        // zero. With the default envelope, 0.03 seconds is halfway through the decay: fall is 0.5
        // and the gain 0.85.
        if (t < envelope.attack) {
            gain = t / envelope.attack;
        } else if (t < envelope.attack + envelope.decay) {
            const float fall = (t - envelope.attack) / envelope.decay;
            gain = 1.0f + (envelope.sustain - 1.0f) * fall;
        }
        // The release multiplies whatever stage it meets, so a sound shorter
        // than its attack and release still fades out to silence.
        if (envelope.release > 0.0f) {
            // Measures the time left after this sample, hence i + 1: the last sample gets gain 0
            // and the sound ends without a click.
            const float left = length - static_cast<float>(i + 1) / kRate;
            gain *= std::clamp(left / envelope.release, 0.0f, 1.0f);
        }
        signal[i] *= gain;
    }
}

void Synth::LowPass(Signal& signal, float cutoffHz) {
    if (cutoffHz <= 0.0f) {
        std::fill(signal.begin(), signal.end(), 0.0f);
        return;
    }
    const float rc = 1.0f / (2.0f * std::numbers::pi_v<float> * cutoffHz);
    // The share of the gap to the input that the output closes per sample. At 1000 Hz it is about
    // 0.125; a lower cutoff makes it smaller and the result duller.
    const float alpha = (1.0f / kRate) / (rc + 1.0f / kRate);
    float previous = 0.0f;
    for (float& sample : signal) {
        previous += alpha * (sample - previous);
        sample = previous;
    }
}

float Synth::NoteHz(int semitones) {
    // Twelve semitones double the pitch: 12 gives 880 Hz and -12 gives 220 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

void Synth::MixInto(Signal& target, const Signal& source, float atSeconds, float gain) {
    // A negative start time becomes offset 0, so the source then begins with the target.
    const std::size_t offset = static_cast<std::size_t>(SampleCount(atSeconds));
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += gain * source[i];
    }
}

Synth::Signal Synth::Concat(std::initializer_list<Signal> pieces) {
    Signal out;
    std::size_t total = 0;
    for (const Signal& piece : pieces) {
        total += piece.size();
    }
    out.reserve(total);
    for (const Signal& piece : pieces) {
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

float Synth::Peak(const Signal& signal) {
    float peak = 0.0f;
    for (const float sample : signal) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

void Synth::Normalize(Signal& signal, float peak) {
    const float current = Peak(signal);
    // Silence and an empty signal both have peak 0, and dividing by it would fill the samples with
    // invalid values.
    if (current <= 0.0f) {
        return;
    }
    const float scale = peak / current;
    for (float& sample : signal) {
        sample *= scale;
    }
}

std::shared_ptr<AudioClip> Synth::ToClip(std::string name, const Signal& signal) {
    std::vector<std::int16_t> samples(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const float clipped = std::clamp(signal[i], -1.0f, 1.0f);
        // Scaling by 32767 on both sides keeps the wave symmetric and within 16 bits: 1 becomes
        // 32767 and -1 becomes -32767.
        samples[i] = static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
    }
    return AudioClip::FromSamples(std::move(name), std::move(samples), 1);
}

}  // namespace gemfall
