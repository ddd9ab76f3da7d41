/*
 * Turns raw sample buffers and sound files into clips of 16-bit samples at kSampleRate.
 * FromSamples and both decoding paths of Load share ConvertToClipFormat, which reports failure
 * through its error string, and each builds a clip only once that string is known to be empty.
 * Load tries SDL's own WAV reader first and falls back to the mixer's decoders, which need the
 * audio device open. Failures are logged here and returned as null.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <system_error>

#include "platform/core/Log.h"

namespace gemfall {
namespace {

// Converts any PCM layout SDL knows to 16-bit at the clip rate, keeping mono
// as mono and folding more than two channels into stereo. Empty on failure,
// with SDL's reason in `error`. The whole buffer is converted in one go: SDL's
// streaming converter would keep back the resampler's tail.
std::vector<std::int16_t> ConvertToClipFormat(const void* data, int bytes, SDL_AudioFormat format,
                                              int channels, int rate, int& outChannels,
                                              std::string& error) {
    outChannels = channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    const int built =
        SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                          static_cast<Uint8>(outChannels), AudioClip::kSampleRate);
    if (built < 0) {
        error = SDL_GetError();
        return {};
    }
    // A trailing partial frame is cut off before conversion: 16-bit stereo has 4-byte frames, so
    // 1003 bytes become 1000.
    const auto frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    bytes -= bytes % frameBytes;
    // SDL converts in place, and the data may grow on the way, so the buffer holds len_mult times
    // the input.
    std::vector<Uint8> buffer(static_cast<std::size_t>(bytes) *
                              static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, static_cast<std::size_t>(bytes));
    cvt.buf = buffer.data();
    cvt.len = bytes;
    // SDL_BuildAudioCVT gives 0 when the input already has the wanted format; the copied bytes are
    // then the result as they stand.
    if (built == 1 && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return {};
    }
    // After a conversion the result's size is len_cvt, not the size of the larger working buffer.
    const int outBytes = built == 1 ? cvt.len_cvt : bytes;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(outBytes) / sizeof(std::int16_t));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
    return samples;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name,
                                                  std::vector<std::int16_t> samples, int channels,
                                                  int sampleRate) {
    if (channels != 1 && channels != 2) {
        Log::Error("Audio clip '", name, "' has ", channels, " channels; 1 or 2 are supported");
        return nullptr;
    }
    if (sampleRate <= 0) {
        Log::Error("Audio clip '", name, "' has a sample rate of ", sampleRate);
        return nullptr;
    }
    // Only stereo can fail this: 7 samples lose the last one and leave 3 whole frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Warning("Audio clip '", name, "' ends in half a stereo frame; it is dropped");
        samples.pop_back();
    }
    // An empty buffer skips the conversion and still makes a valid, empty clip.
    if (sampleRate != kSampleRate && !samples.empty()) {
        int outChannels = channels;
        std::string error;
        samples = ConvertToClipFormat(samples.data(),
                                      static_cast<int>(samples.size() * sizeof(std::int16_t)),
                                      AUDIO_S16SYS, channels, sampleRate, outChannels, error);
        // The error string is tested rather than the samples, since an empty result alone does not
        // mean failure.
        if (!error.empty()) {
            Log::Error("Audio clip '", name, "' could not be resampled: ", error);
            return nullptr;
        }
    }
    // `channels` still holds after resampling, because the conversion keeps mono as mono and
    // stereo as stereo.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::error_code ignored;
    // With the error code overload a file system error does not throw; it gives false and ends as
    // "not found".
    if (!std::filesystem::is_regular_file(path, ignored)) {
        Log::Error("Audio file ", path, " was not found");
        return nullptr;
    }
    const std::string name = path.stem().string();
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // The 1 hands the opened stream to SDL, which closes it whether or not the load succeeds.
    if (SDL_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1, &spec, &buffer, &bytes) != nullptr) {
        int channels = 1;
        std::string error;
        auto samples = ConvertToClipFormat(buffer, static_cast<int>(bytes), spec.format,
                                           spec.channels, spec.freq, channels, error);
        // The samples are a copy by now, so SDL's buffer is released before the error check and
        // neither way out leaks it.
        SDL_FreeWAV(buffer);
        if (!error.empty()) {
            Log::Error("Audio file ", path, " could not be converted: ", error);
            return nullptr;
        }
        return std::shared_ptr<AudioClip>(new AudioClip(name, std::move(samples), channels));
    }
    // Kept at once, as later SDL calls may overwrite the message.
    const std::string wavError = SDL_GetError();

    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    // The mixer decodes into the open device's format, so that format is the conversion's input: a
    // device at 48000 Hz yields chunks to be resampled to 44100. A result of 0 means no device is
    // open.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        Log::Error("Audio file ", path, " is not a readable WAV (", wavError,
                   "), and other formats need the audio device open");
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (chunk == nullptr) {
        Log::Error("Audio file ", path, " could not be decoded: ", Mix_GetError());
        return nullptr;
    }
    int outChannels = 1;
    std::string error;
    auto samples = ConvertToClipFormat(chunk->abuf, static_cast<int>(chunk->alen), format, channels,
                                       rate, outChannels, error);
    Mix_FreeChunk(chunk);
    if (!error.empty()) {
        Log::Error("Audio file ", path, " could not be converted: ", error);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(name, std::move(samples), outChannels));
}

}  // namespace gemfall
