#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gemfall::test {

// One request as the server read it.
struct HttpExchange {
    std::string method;
    std::string path;
    std::string body;
    // The body read as a URL-encoded form.
    std::map<std::string, std::string> form;
};

// What the server does with a request: answer it, keep the connection open
// and never answer, or close it without a word.
struct HttpReply {
    enum class Kind { Answer, Silent, Close };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;

    static HttpReply Text(std::string body, int status = 200) {
        HttpReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static HttpReply Silent() { return Of(Kind::Silent); }
    static HttpReply Close() { return Of(Kind::Close); }

private:
    static HttpReply Of(Kind kind) {
        HttpReply reply;
        reply.kind = kind;
        return reply;
    }
};

// A real HTTP server on a free loopback port, on a thread of its own, that
// answers each request as its handler says. The handler runs on the server's
// thread, one request at a time. Stop and Start close and open the same port,
// for clients that must find the server gone and back.
class LoopbackServer {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;

    // `keepAlive`: connections stay open for the client's next request, as
    // a production server's do; otherwise each answer closes its own.
    explicit LoopbackServer(Handler handler, bool keepAlive = false);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:PORT/".
    std::string url() const;
    int port() const { return port_; }
    void Stop();
    void Start();
    void SetHandler(Handler handler);
    // The requests read so far, and their number.
    std::vector<HttpExchange> requests() const;
    std::size_t requestCount() const;

    static std::map<std::string, std::string> DecodeForm(std::string_view body);

private:
    void Run(int listener);

    Handler handler_;
    bool keepAlive_ = false;
    mutable std::mutex mutex_;
    std::vector<HttpExchange> requests_;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace gemfall::test
