/*
 * Puts the service on HTTP. The constructor sets up the library's server and its handlers; Bind
 * then takes the port and Serve answers until Stop. A request passes the rate limit first, then
 * the path check, and its fields go to RankService::Answer, whose text is sent back as it is. The
 * handlers run on several worker threads at once and share limiter_ and service_.
 */
#include "RankServer.h"

#include <httplib.h>

#include <iostream>

#include "LogTag.h"

namespace gemfall::server {

namespace {

constexpr const char* kTextPlain = "text/plain";
constexpr std::size_t kRequestsPerConnection = 10000;

}  // namespace

RankServer::RankServer(const ServerConfig& config, RankService& service)
    : config_(config),
      service_(service),
      limiter_(config.requestsPerWindow, std::chrono::seconds(config.windowSeconds)),
      http_(std::make_unique<httplib::Server>()) {
    const auto threads = static_cast<std::size_t>(config_.threads);
    // The library owns the pool this returns. A worker stays with a connection while it is kept
    // alive, so the thread count also bounds how many connections are served at once.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_tcp_nodelay(true);
    // Only SO_REUSEADDR: the library's default adds SO_REUSEPORT, which lets
    // a second server bind the same port unnoticed and take half the players.
    http_->set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    http_->set_payload_max_length(config_.maxBodyBytes);
    http_->set_keep_alive_timeout(config_.keepAliveSeconds);
    // The library closes a connection after five requests unless told otherwise.
    http_->set_keep_alive_max_count(kRequestsPerConnection);
    // A client that sends its request slowly holds a worker no longer than this.
    http_->set_read_timeout(config_.keepAliveSeconds, 0);
    http_->set_write_timeout(config_.keepAliveSeconds, 0);

    http_->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            const RateLimiter::Verdict verdict = limiter_.Check(request.remote_addr);
            if (verdict == RateLimiter::Verdict::allowed) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            // Only this verdict writes a log line; other refusals get the same answer without one.
            if (verdict == RateLimiter::Verdict::firstRefusal) {
                std::cerr << "gemfall-server: too many requests from "
                          << LogTag::Of(request.remote_addr) << '\n';
            }
            // No HTTP error status is set: the client learns of the refusal from the one-character
            // body.
            response.set_content(std::string(1, RankService::kTooManyRequests), kTextPlain);
            return httplib::Server::HandlerResponse::Handled;
        });
    http_->Post(R"(/([A-Za-z]+))",
                [this](const httplib::Request& request, httplib::Response& response) {
                    const std::string path = request.matches[1];
                    if (!service_.IsPath(path)) {
                        response.status = 404;
                        response.set_content(std::string(1, RankService::kFailed), kTextPlain);
                        return;
                    }
                    // Repeated names are kept here, so that Field in the service can refuse them.
                    const RankService::Fields fields(request.params.begin(), request.params.end());
                    response.set_content(service_.Answer(path, fields), kTextPlain);
                });
}

// Defined here because the header only declares httplib::Server, and unique_ptr needs the whole
// type to delete it.
RankServer::~RankServer() = default;

bool RankServer::Bind(const std::string& address, int port) {
    return http_->bind_to_port(address, port);
}

// Needs a Bind that returned true, and blocks the calling thread.
void RankServer::Serve() {
    http_->listen_after_bind();
}

void RankServer::Stop() {
    http_->stop();
}

}  // namespace gemfall::server
