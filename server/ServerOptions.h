#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gemfall::server {

// What the command line asks for.
struct ServerOptions {
    std::string listen = "127.0.0.1";
    int port = 9999;
    std::filesystem::path db;
    std::string redisHost;
    int redisPort = 0;
    std::filesystem::path config;
    int seedBoard = 0;

    // The options of argv; none when the process should exit with
    // `exitCode` (0 after -h or -v, 2 after a bad value, its message printed).
    static std::optional<ServerOptions> Parse(int argc, char** argv, int& exitCode);
};

}  // namespace gemfall::server
