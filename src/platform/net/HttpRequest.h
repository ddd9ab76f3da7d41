#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gemfall {

class HttpClient;

// Form fields of a POST, sent in this order.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

// Limits of one transfer: no request may hold anything up for long, and no
// answer may grow without end.
struct HttpOptions {
    int connectTimeoutMs = 5000;
    int totalTimeoutMs = 10000;
    std::size_t maxAnswerBytes = 64 * 1024;
};

// One HTTP transfer (GET, or POST of a URL-encoded form), run by the engine's
// HTTP client beside the frame loop and observed once a frame: it is done
// from the first frame whose transfers' step finds it ended. Only
// http:// and https:// addresses are fetched; anything else is done at once
// with a network error. Destroying an unfinished request cancels it. Main
// thread only.
class HttpRequest {
public:
    static std::unique_ptr<HttpRequest> Get(std::string url, const HttpOptions& options = {});
    static std::unique_ptr<HttpRequest> Post(std::string url, const HttpForm& form,
                                             const HttpOptions& options = {});
    // application/x-www-form-urlencoded: every byte but the letters, digits
    // and "-._~" as %XX, fields joined by "&".
    static std::string EncodeForm(const HttpForm& form);

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // The transfer failed: no connection, a time-out, a name that does not
    // resolve, an answer over the limit, an address refused. An HTTP error
    // status is not one: its body is read like any other.
    bool networkError() const { return networkError_; }
    // What failed, for the log; empty without a network error.
    const std::string& error() const { return error_; }
    // The answer's body, whatever its status.
    const std::string& text() const { return body_; }
    std::span<const std::byte> bytes() const {
        return std::as_bytes(std::span<const char>(body_.data(), body_.size()));
    }
    // The HTTP status, 0 when no answer came.
    long responseCode() const { return responseCode_; }

private:
    friend class HttpClient;
    HttpRequest(std::string url, std::string form, bool post, const HttpOptions& options);
    static std::unique_ptr<HttpRequest> Start(std::string url, std::string form, bool post,
                                              const HttpOptions& options);
    void Fail(std::string why);

    std::string url_;
    // Handed to the transfer when it starts.
    std::string form_;
    bool post_ = false;
    HttpOptions options_;
    bool done_ = false;
    bool networkError_ = false;
    std::string error_;
    std::string body_;
    long responseCode_ = 0;
    // The client running it; none once done, or when the engine went first.
    HttpClient* client_ = nullptr;
    // The client's transfer, while one runs.
    void* transfer_ = nullptr;
};

}  // namespace gemfall
