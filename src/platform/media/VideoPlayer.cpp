/*
 * Decodes a video's frames ahead of time and swaps each into a texture once the playing clock
 * reaches its due time. Open sets up the decoder, shows the first frame and only then starts the
 * thread, which has the decoder to itself until it is joined. Decode and Update meet at one slot,
 * `ready_` with `readyAt_`, under the mutex: the thread fills it when empty, Update empties it and
 * wakes the thread. Due times run on across loops, so the clock is not reset.
 */
#include "platform/media/VideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <utility>

#include "platform/render/Texture.h"

namespace gemfall {

// The FFmpeg side: the file, the video stream's decoder and the conversion
// to RGBA. Used by the decoding thread alone once the first frame is out.
struct VideoPlayer::Decoder {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    // Stands, at 0.04 s a frame, when Open finds no usable frame rate.
    double frameSeconds = 1.0 / 25.0;
    std::int64_t startPts = 0;
    // Where this pass of the video begins on the looping clock, and where
    // its latest frame ends.
    double passStart = 0.0;
    double passEnd = 0.0;
    double lastAt = 0.0;
    bool draining = false;
    // Stays set once a frame has been converted. Next tests it at the end of the stream, so a file
    // without a single frame returns false instead of seeking back forever.
    bool decodedAny = false;

    // Also runs on a half-built decoder when Open gives up early; these calls accept pointers that
    // are still null.
    ~Decoder() {
        sws_freeContext(scale);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // The next frame, converted into `pixels`, due at `at`; false at an
    // error or when the video holds no frame at all.
    bool Next(std::vector<std::uint8_t>& pixels, double& at) {
        for (;;) {
            // Frames are asked for before input is given: one packet may yield several frames or
            // none, so Feed runs only when the decoder wants more.
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                Convert(pixels, at);
                return true;
            }
            if (received == AVERROR_EOF) {
                if (!decodedAny || !Rewind()) {
                    return false;
                }
                continue;
            }
            if (received != AVERROR(EAGAIN)) {
                return false;
            }
            if (!Feed()) {
                return false;
            }
        }
    }

    bool Feed() {
        // Drained, the decoder answers the end, never "more input".
        if (draining) {
            return false;
        }
        const int read = av_read_frame(format, packet);
        if (read < 0) {
            // The end: the decoder gives up the frames it holds, then says so.
            draining = true;
            return avcodec_send_packet(codec, nullptr) >= 0;
        }
        int sent = 0;
        // Packets of other streams, such as sound, are dropped. `sent` stays 0 for them, so Next
        // simply asks again.
        if (packet->stream_index == stream) {
            sent = avcodec_send_packet(codec, packet);
        }
        av_packet_unref(packet);
        return sent >= 0 || sent == AVERROR(EAGAIN);
    }

    // Back to the start for the next pass.
    bool Rewind() {
        if (av_seek_frame(format, stream, startPts, AVSEEK_FLAG_BACKWARD) < 0) {
            return false;
        }
        // A drained decoder takes no more packets until it is flushed, so this must come before
        // the next Feed.
        avcodec_flush_buffers(codec);
        draining = false;
        // The new pass begins where the last frame ended: with 250 frames of 0.04 s, the last is
        // due at 9.96, `passEnd` is 10.0, and the next pass starts at 10.0.
        passStart = passEnd;
        return true;
    }

    void Convert(std::vector<std::uint8_t>& pixels, double& at) {
        const std::int64_t pts = frame->best_effort_timestamp;
        // A frame without a timestamp follows the one before by one frame's length. On the first
        // frame of a new pass this gives 0: 9.96 - 10.0 + 0.04.
        double local = pts == AV_NOPTS_VALUE ? lastAt - passStart + frameSeconds
                                             : static_cast<double>(pts - startPts) * timeBase;
        local = std::max(local, 0.0);
        at = passStart + local;
        lastAt = at;
        passEnd = std::max(passEnd, at + frameSeconds);
        decodedAny = true;
        // sws_scale writes through this bare pointer, so `pixels` must already hold width * height
        // * 4 bytes.
        std::uint8_t* planes[1] = {pixels.data()};
        const int strides[1] = {codec->width * 4};
        sws_scale(scale, frame->data, frame->linesize, 0, codec->height, planes, strides);
        av_frame_unref(frame);
    }
};

VideoPlayer::VideoPlayer() : decoder_(std::make_unique<Decoder>()) {}

// Every early return destroys `player`, and with it whatever the decoder had acquired. The thread
// has not been started by then, so there is nothing to join.
std::unique_ptr<VideoPlayer> VideoPlayer::Open(const std::filesystem::path& file,
                                               std::string& error) {
    // The decoders' own chatter stays out of the game's output.
    av_log_set_level(AV_LOG_ERROR);
    std::unique_ptr<VideoPlayer> player(new VideoPlayer());
    Decoder& d = *player->decoder_;
    if (avformat_open_input(&d.format, file.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(d.format, nullptr) < 0) {
        error = "not a video file the decoders know";
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d.stream < 0 || codec == nullptr) {
        error = "no video stream";
        return nullptr;
    }
    AVStream* stream = d.format->streams[d.stream];
    const AVCodecParameters* parameters = stream->codecpar;
    // Tested before any picture buffer is made. At the limit of 1920 by 1920 one RGBA buffer takes
    // 14,745,600 bytes.
    if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kLargestSide ||
        parameters->height > kLargestSide) {
        error = "a video of " + std::to_string(parameters->width) + "x" +
                std::to_string(parameters->height) + " pixels";
        return nullptr;
    }
    d.codec = avcodec_alloc_context3(codec);
    if (d.codec == nullptr || avcodec_parameters_to_context(d.codec, parameters) < 0) {
        error = "the decoder could not be set up";
        return nullptr;
    }
    // One thread decodes; the game's own threads keep the cores.
    d.codec->thread_count = 1;
    if (avcodec_open2(d.codec, codec, nullptr) < 0) {
        error = "the decoder could not be opened";
        return nullptr;
    }
    d.scale =
        sws_getContext(d.codec->width, d.codec->height, d.codec->pix_fmt, d.codec->width,
                       d.codec->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    d.frame = av_frame_alloc();
    d.packet = av_packet_alloc();
    if (d.scale == nullptr || d.frame == nullptr || d.packet == nullptr) {
        error = "the picture conversion could not be set up";
        return nullptr;
    }
    d.timeBase = av_q2d(stream->time_base);
    // Subtracted from each timestamp, so a stream whose timestamps begin at, say, 1000 still has
    // its first frame due at 0.
    d.startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const AVRational rate = av_guess_frame_rate(d.format, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) {
        // Seconds per frame is the rate inverted: 30000/1001 frames a second gives about 0.0334.
        d.frameSeconds = av_q2d(av_inv_q(rate));
    }
    player->width_ = d.codec->width;
    player->height_ = d.codec->height;
    player->texture_ = std::make_shared<Texture>(player->width_, player->height_);
    // The first frame before the first Update: it shows from the start.
    std::vector<std::uint8_t> first(static_cast<std::size_t>(player->width_) *
                                    static_cast<std::size_t>(player->height_) * 4);
    double at = 0.0;
    if (!d.Next(first, at)) {
        error = "no frame decodes";
        return nullptr;
    }
    player->texture_->SwapPixels(first);
    // Must stay last: Decode uses the decoder and reads the width and height without a lock. The
    // bare pointer holds because the destructor joins the thread before any member goes.
    player->thread_ = std::thread([raw = player.get()] { raw->Decode(); });
    return player;
}

VideoPlayer::~VideoPlayer() {
    {
        // Set under the mutex so that the thread cannot miss it between testing its wait condition
        // and going to sleep.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void VideoPlayer::Decode() {
    std::vector<std::uint8_t> back(static_cast<std::size_t>(width_) *
                                   static_cast<std::size_t>(height_) * 4);
    for (;;) {
        double at = 0.0;
        // Runs without the lock, so Update and failed() do not wait for decoding.
        const bool decoded = decoder_->Next(back, at);
        std::unique_lock lock(mutex_);
        if (!decoded) {
            // Leaves the slot alone: a frame still waiting there is shown when due, even though
            // failed() already answers true.
            failed_ = true;
            return;
        }
        // One frame waits for its time; the next is decoded meanwhile.
        wake_.wait(lock, [this] { return stop_ || readyAt_ < 0.0; });
        if (stop_) {
            return;
        }
        std::swap(back, ready_);
        // The swap brings back the slot's old buffer, which is empty the first time, and Next
        // needs one of full size.
        back.resize(ready_.size());
        readyAt_ = at;
    }
}

// Negative `seconds` count as 0, so the clock cannot run backwards. One call shows at most one
// frame; after a long gap, late frames follow one per call until the due times catch up.
void VideoPlayer::Update(double seconds) {
    clock_ += std::max(seconds, 0.0);
    bool taken = false;
    {
        const std::lock_guard lock(mutex_);
        if (readyAt_ >= 0.0 && readyAt_ <= clock_) {
            texture_->SwapPixels(ready_);
            readyAt_ = -1.0;
            taken = true;
        }
    }
    if (taken) {
        // Sent after the lock is released, so the woken thread does not run straight into a held
        // mutex.
        wake_.notify_one();
    }
}

bool VideoPlayer::failed() const {
    const std::lock_guard lock(mutex_);
    return failed_;
}

}  // namespace gemfall
