#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace gemfall {

class AudioClip;

enum class Waveform { Sine, Square, Triangle, Saw };

// Loudness over a sound's life: rises to full in `attack` seconds, falls to
// the `sustain` level (0..1) in `decay` seconds, and fades to silence over the
// sound's last `release` seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

// Building blocks of procedural sounds: mono signals at the clip rate, in
// -1..1, shaped and combined, then turned into a clip. The same arguments
// always give the same samples (noise takes its own seed, never the game's
// random stream).
class Synth {
public:
    using Signal = std::vector<float>;

    static Signal Tone(Waveform wave, float hz, float seconds, float amplitude = 1.0f) {
        return Sweep(wave, hz, hz, seconds, amplitude);
    }
    // A tone whose pitch glides from `startHz` to `endHz` (evenly in musical
    // terms, so an octave takes as long at any height).
    static Signal Sweep(Waveform wave, float startHz, float endHz, float seconds,
                        float amplitude = 1.0f);
    // White noise.
    static Signal Noise(float seconds, std::uint32_t seed, float amplitude = 1.0f);
    static Signal Silence(float seconds);

    static void ApplyEnvelope(Signal& signal, const Envelope& envelope);
    // Softens everything above `cutoffHz` (one pole): noise becomes a whoosh.
    static void LowPass(Signal& signal, float cutoffHz);
    // Adds `source` times `gain` into `target` from `atSeconds` on, making
    // `target` longer when needed.
    static void MixInto(Signal& target, const Signal& source, float atSeconds = 0.0f,
                        float gain = 1.0f);
    static Signal Concat(std::initializer_list<Signal> pieces);
    // Scales the signal so its loudest sample is `peak` (silence stays silent).
    static void Normalize(Signal& signal, float peak = 1.0f);

    // Pitch of the note `semitones` above (below when negative) A4 = 440 Hz.
    static float NoteHz(int semitones);

    static float Peak(const Signal& signal);
    static float Seconds(const Signal& signal);
    static int SampleCount(float seconds);

    // 16-bit mono clip of the signal; samples beyond -1..1 are clipped.
    static std::shared_ptr<AudioClip> ToClip(std::string name, const Signal& signal);
};

}  // namespace gemfall
