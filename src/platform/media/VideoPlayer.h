#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gemfall {

class Texture;

// Plays a video file into a texture, muted and looping. A thread of its own
// decodes a frame ahead; Update, once a frame, takes the frame that is due
// without waiting, so playing never stalls the game. What a frame costs the
// game is handing over one decoded picture (a swap, not a copy) and its
// upload by the renderer.
class VideoPlayer {
public:
    // Videos larger than this on a side are refused.
    static constexpr int kLargestSide = 1920;

    // Null, with the reason in `error`, when the file is missing, holds no
    // video the decoders know, or is too large.
    static std::unique_ptr<VideoPlayer> Open(const std::filesystem::path& file, std::string& error);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // The picture shown: the first frame from the start.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Plays on by `seconds` (the frame's unscaled time) and shows the frame
    // due then, if it has been decoded.
    void Update(double seconds);
    // Seconds played, looping included.
    double playedSeconds() const { return clock_; }
    // The decoder met a broken stream and stopped; what was shown stays.
    bool failed() const;

private:
    struct Decoder;
    VideoPlayer();
    void Decode();

    std::unique_ptr<Decoder> decoder_;
    std::shared_ptr<Texture> texture_;
    int width_ = 0;
    int height_ = 0;
    double clock_ = 0.0;

    // Shared with the decoding thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::uint8_t> ready_;
    // When the ready frame is due, on the looping clock; < 0: none ready.
    double readyAt_ = -1.0;
    bool stop_ = false;
    bool failed_ = false;
    std::thread thread_;
};

}  // namespace gemfall
