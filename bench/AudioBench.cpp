#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchScene.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace gemfall::bench {
namespace {

std::shared_ptr<AudioClip> MakeHit() {
    Synth::Signal hit = Synth::Sweep(Waveform::Square, 900.0f, 300.0f, 0.08f, 0.5f);
    Synth::ApplyEnvelope(hit, {0.002f, 0.02f, 0.4f, 0.03f});
    return Synth::ToClip("hit", hit);
}

// A headless frame with N looping sources sounding: the device's per-frame
// bookkeeping (the null device tracks at most its channel count).
void BM_FrameWithPlayingSources(benchmark::State& state) {
    Engine engine{HeadlessOptions()};
    const auto clip = MakeHit();
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetLoop(true);
        source.Play();
    }
    engine.RunFrame();
    const AllocationProbe probe;
    for (auto _ : state) {
        engine.RunFrame();
    }
    probe.Report(state);
}
BENCHMARK(BM_FrameWithPlayingSources)->Arg(8)->Arg(31);

// What a hit costs the frame that plays it: a one-shot, then the check the
// game makes to see whether it still sounds.
void BM_PlayOneShot(benchmark::State& state, bool realMixer) {
    if (realMixer) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    EngineOptions options = HeadlessOptions();
    options.audio = CreateAudioDevice(!realMixer);
    Engine engine{std::move(options)};
    const auto clip = MakeHit();
    AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.PlayOneShot(clip);
    source.Stop();
    const AllocationProbe probe;
    for (auto _ : state) {
        source.PlayOneShot(clip);
        benchmark::DoNotOptimize(source.isPlaying());
        source.Stop();
    }
    probe.Report(state);
}
BENCHMARK_CAPTURE(BM_PlayOneShot, NullDevice, false);
BENCHMARK_CAPTURE(BM_PlayOneShot, SdlMixerDummyDriver, true);

// Making one second of a procedural sound, as content builders do at load.
void BM_SynthSecond(benchmark::State& state) {
    for (auto _ : state) {
        Synth::Signal tone = Synth::Sweep(Waveform::Sine, 220.0f, 880.0f, 1.0f);
        Synth::ApplyEnvelope(tone, {});
        Synth::MixInto(tone, Synth::Noise(0.2f, 3), 0.0f, 0.3f);
        benchmark::DoNotOptimize(Synth::ToClip("sweep", tone));
    }
    state.SetItemsProcessed(state.iterations() * AudioClip::kSampleRate);
}
BENCHMARK(BM_SynthSecond);

}  // namespace
}  // namespace gemfall::bench
