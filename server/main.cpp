#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <random>
#include <thread>

#include "BoardSeeder.h"
#include "RankServer.h"
#include "RankService.h"
#include "RedisRankStore.h"
#include "ServerConfig.h"
#include "ServerOptions.h"
#include "SqliteRankStore.h"

using namespace gemfall::server;

namespace {

std::unique_ptr<RankStore> OpenStore(const ServerOptions& options, const ServerConfig& config) {
    if (!options.db.empty()) {
        return std::make_unique<SqliteRankStore>(options.db, config.threads);
    }
    return std::make_unique<RedisRankStore>(options.redisHost, options.redisPort, config.threads);
}

void SeedBoards(RankStore& store, const ServerConfig& config, int count) {
    BoardSeeder seeder(std::random_device{}());
    // In slices, so a million players never sit in memory at once.
    constexpr int kSlice = 100000;
    for (const auto& [code, game] : config.games) {
        for (int done = 0; done < count; done += kSlice) {
            store.Seed(code, game.CurrentBoard(), seeder.Make(std::min(kSlice, count - done)));
        }
        std::cerr << "gemfall-server: seeded " << count << " players on " << code << " "
                  << game.CurrentBoard() << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const std::optional<ServerOptions> options = ServerOptions::Parse(argc, argv, exitCode);
    if (!options) {
        return exitCode;
    }
    std::string error;
    const std::optional<ServerConfig> config = ServerConfig::Load(options->config, error);
    if (!config) {
        std::cerr << "gemfall-server: " << error << '\n';
        return 2;
    }

    // Every thread started from here on leaves SIGTERM and SIGINT to the
    // one that waits for them, so a stop always goes through Stop().
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<RankStore> store;
    try {
        store = OpenStore(*options, *config);
        if (options->seedBoard > 0) {
            SeedBoards(*store, *config, options->seedBoard);
            return 0;
        }
    } catch (const std::exception& problem) {
        std::cerr << "gemfall-server: " << problem.what() << '\n';
        return 1;
    }

    RankService service(*config, *store);
    RankServer server(*config, service);
    if (!server.Bind(options->listen, options->port)) {
        std::cerr << "gemfall-server: cannot listen on " << options->listen << " port "
                  << options->port << '\n';
        return 1;
    }
    std::atomic<bool> stopping = false;
    std::atomic<bool> served = false;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        stopping = true;
        std::cerr << "gemfall-server: stopping\n";
        // A stop that comes between binding and serving would be lost (the
        // HTTP server only stops once it runs): asked again until it took.
        while (!served) {
            server.Stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::cerr << "gemfall-server: listening on " << options->listen << " port " << options->port
              << " with the " << (options->db.empty() ? "redis" : "sqlite") << " store\n";
    server.Serve();
    served = true;
    if (!stopping) {
        // Serving ended by itself: wake the waiting thread so it can be joined.
        kill(getpid(), SIGTERM);
    }
    stopper.join();
    // The store closes after the last request has been answered.
    store.reset();
    std::cerr << "gemfall-server: stopped\n";
    return 0;
}
