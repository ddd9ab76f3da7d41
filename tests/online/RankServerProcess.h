#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "LoopbackServer.h"
#include "TempDir.h"

namespace gemfall::server::test {
class ChildProcess;
}

namespace gemfall::test {

// The real gemfall-server on a free loopback port, its SQLite board in a
// folder of its own, on its shipped configuration (the game "gemfall",
// seasons 1 and 2). Forward, as a LoopbackServer's handler, passes each
// request on to it and its answer back: the ranking client's round trips run
// against the real service while the test still sees every request, and can
// stop and start the way in.
class RankServerProcess {
public:
    RankServerProcess();
    ~RankServerProcess();
    RankServerProcess(const RankServerProcess&) = delete;
    RankServerProcess& operator=(const RankServerProcess&) = delete;

    // "http://127.0.0.1:PORT/".
    std::string url() const;
    HttpReply Forward(const HttpExchange& exchange) const;

private:
    TempDir folder_{"rank-server"};
    int port_ = 0;
    std::unique_ptr<server::test::ChildProcess> process_;
};

}  // namespace gemfall::test
