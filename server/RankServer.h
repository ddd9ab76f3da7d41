#pragma once

#include <memory>
#include <string>

#include "RankService.h"
#include "RateLimiter.h"
#include "ServerConfig.h"

namespace httplib {
class Server;
}

namespace gemfall::server {

// The HTTP side: one POST route per path of the protocol on a pool of
// worker threads, keep-alive, the request size capped and the per-address
// limit applied before a field is read.
class RankServer {
public:
    RankServer(const ServerConfig& config, RankService& service);
    ~RankServer();

    // False when the address cannot be bound.
    bool Bind(const std::string& address, int port);
    // Serves until Stop().
    void Serve();
    // Stops taking connections; requests being answered still finish. The
    // library notices an idle keep-alive connection only when its time
    // (keepAliveSeconds) runs out, so a stop takes at most that long.
    // Safe to call from any thread.
    void Stop();

private:
    const ServerConfig& config_;
    RankService& service_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace gemfall::server
