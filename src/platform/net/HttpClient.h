#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace gemfall {

class HttpRequest;

// The engine's HTTP transfers, on libcurl's multi interface driven by a
// thread of its own: connecting, sending and reading cost the kernel tens of
// microseconds each, which no frame should carry. Poll, once a frame, only
// takes up the transfers that ended and finishes their requests. Nothing is
// set up, and no thread started, before the first request; a frame with no
// transfer in flight costs a test of one counter.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Poll();
    int inFlight() const { return inFlight_; }

private:
    friend class HttpRequest;
    struct Backend;
    struct Transfer;
    // Hands the request's transfer to the thread; false (the request failed,
    // and says why) when it could not be set up.
    bool Add(HttpRequest& request);
    // Lets go of a request whose transfer has not ended: the transfer is
    // stopped by the thread and nothing more reaches the request.
    void Remove(HttpRequest& request);
    // The request no longer has a transfer; the client no longer has it.
    void Detach(HttpRequest& request);
    void Finish(Transfer& transfer);
    // The transfer's handle kept for the next one.
    void Recycle(Transfer* transfer);
    // libcurl's write callback, on the thread: the answer's next part into
    // its transfer; a part that would pass the limit ends the transfer.
    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user);

    std::unique_ptr<Backend> backend_;
    // Transfers the thread ended, taken up by Poll (kept to reuse their room).
    std::vector<Transfer*> ended_;
    int inFlight_ = 0;
    // Transfers of requests that went before they ended, not yet taken up.
    int abandoned_ = 0;
};

}  // namespace gemfall
