/*
 * Turns the server's command line into a ServerOptions value, or into an exit code when the
 * process should end at once. CLI11 checks values while it parses; the rule that a store must be
 * given and the split of the Redis address follow after the parse. A broken rule is raised as an
 * exception of the same family CLI11 throws, so help, version and errors all leave through one
 * chain of handlers.
 */
#include "ServerOptions.h"

#include <arpa/inet.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

#ifndef GEMFALL_VERSION
#define GEMFALL_VERSION "0.0.0"
#endif
#ifndef GEMFALL_SERVER_CONFIG
#define GEMFALL_SERVER_CONFIG "gemfall-server.json"
#endif

namespace gemfall::server {

namespace {

// A CLI11 validator: an empty result accepts the value, other text is the error shown. Host names
// such as localhost are refused, since inet_pton reads numeric addresses only. The in6_addr has
// room for either family.
std::string CheckAddress(const std::string& text) {
    in6_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) == 1 ||
        inet_pton(AF_INET6, text.c_str(), &address) == 1) {
        return {};
    }
    return "not an IPv4 or IPv6 address: " + text;
}

bool SplitHostPort(const std::string& text, std::string& host, int& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    host = text.substr(0, colon);
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so stop must reach the end:
    // cache:6379 gives cache and 6379, while cache:63x, cache: and cache:70000 fail. host and port
    // may already be changed when the answer is false.
    const auto [stop, error] = std::from_chars(first, last, port);
    return first != last && error == std::errc() && stop == last && port >= 1 && port <= 65535;
}

}  // namespace

std::optional<ServerOptions> ServerOptions::Parse(int argc, char** argv, int& exitCode) {
    ServerOptions options;
    options.config = GEMFALL_SERVER_CONFIG;
    std::string redis;
    CLI::App app("gemfall-server: the ranking service of Gemfall", "gemfall-server");
    app.set_version_flag("-v,--version", std::string("gemfall-server ") + GEMFALL_VERSION);
    app.add_option("--listen", options.listen, "address to listen on (default 127.0.0.1)")
        ->check(CheckAddress);
    app.add_option("--port", options.port, "port (default 9999)")->check(CLI::Range(1, 65535));
    CLI::Option* db = app.add_option("--db", options.db, "the SQLite store: one file");
    CLI::Option* redisOption =
        app.add_option("--redis", redis, "the Redis store: HOST:PORT of the primary");
    db->excludes(redisOption);
    app.add_option("--config", options.config,
                   "games, boards, seasons, page size and limits (default " +
                       std::string(GEMFALL_SERVER_CONFIG) + ")")
        ->check(CLI::ExistingFile);
    app.add_option("--seed-board", options.seedBoard,
                   "add N made-up players to the current board of each configured game, "
                   "then exit without serving")
        ->check(CLI::Range(1, 10000000));
    // A later value wins, so a script's defaults can be overridden after them.
    for (const char* name : {"--listen", "--port", "--db", "--config"}) {
        app.get_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    // CallForHelp and CallForVersion derive from CLI::Error, so their handlers must come before
    // the general one, or -h would exit with 2.
    try {
        app.parse(argc, argv);
        // The exclusion above only rules out giving both stores; giving neither is caught here.
        if (db->count() == 0 && redisOption->count() == 0) {
            throw CLI::ValidationError("a store is needed: --db FILE or --redis HOST:PORT");
        }
        if (redisOption->count() > 0 &&
            !SplitHostPort(redis, options.redisHost, options.redisPort)) {
            throw CLI::ValidationError("--redis: not HOST:PORT: " + redis);
        }
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::CallForVersion&) {
        std::cout << "gemfall-server " << GEMFALL_VERSION << '\n';
        exitCode = 0;
        return std::nullopt;
    } catch (const CLI::Error& error) {
        std::cerr << "gemfall-server: " << error.what() << '\n';
        exitCode = 2;
        return std::nullopt;
    }
    return options;
}

}  // namespace gemfall::server
