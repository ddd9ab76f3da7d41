#include "content/PictureQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/render/Texture.h"

namespace gemfall {

namespace {

// A few painters: the pictures are independent, and the main thread is busy
// building the scene meanwhile.
constexpr unsigned kMostPainters = 3;

class Painters {
public:
    Painters() {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostPainters);
        for (unsigned i = 0; i < count; ++i) {
            threads_.emplace_back([this](std::stop_token stop) { Run(stop); });
        }
    }
    // The threads stop (after the picture in hand) and are joined before the
    // queue goes.
    ~Painters() {
        for (std::jthread& thread : threads_) {
            thread.request_stop();
        }
        threads_.clear();
    }
    Painters(const Painters&) = delete;
    Painters& operator=(const Painters&) = delete;

    void Add(const std::shared_ptr<Texture>& texture) {
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back(texture);
        }
        wake_.notify_one();
    }

private:
    void Run(const std::stop_token& stop) {
        while (true) {
            std::weak_ptr<Texture> next;
            {
                std::unique_lock lock(mutex_);
                if (!wake_.wait(lock, stop, [this] { return !waiting_.empty(); })) {
                    return;
                }
                next = std::move(waiting_.front());
                waiting_.pop_front();
            }
            if (const std::shared_ptr<Texture> texture = next.lock()) {
                texture->Settle();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::weak_ptr<Texture>> waiting_;
    // Last: stopped and joined first.
    std::vector<std::jthread> threads_;
};

}  // namespace

void PictureQueue::Add(const std::shared_ptr<Texture>& texture) {
    static Painters painters;
    painters.Add(texture);
}

}  // namespace gemfall
