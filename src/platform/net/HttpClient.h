#pragma once

#include <cstddef>
#include <memory>

namespace gemfall {

class HttpRequest;

// The engine's HTTP transfers, on libcurl's multi interface: Poll steps every
// transfer without waiting, once a frame, and finishes the requests whose
// transfer ended. Nothing is set up before the first request, and a frame
// with no transfer in flight costs a test of one counter.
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
    // Hands the request's transfer to libcurl; false (the request failed,
    // and says why) when it could not be set up.
    bool Add(HttpRequest& request);
    void Remove(HttpRequest& request);
    // libcurl's write callback: the answer's next part into its request.
    static std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user);

    std::unique_ptr<Backend> backend_;
    int inFlight_ = 0;
};

}  // namespace gemfall
