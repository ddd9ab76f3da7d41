#include "online/StaticWebServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace gemfall::test {
namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";

int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return open;
}

}  // namespace

StaticWebServer::StaticWebServer() {
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("gemfall-web-" + std::to_string(getpid()) + "-" + std::to_string(FreePort()));
    root_ = folder_ / "www";
    std::filesystem::create_directories(root_);
    std::filesystem::create_directories(folder_ / "temp");
    if (access(kNginx, X_OK) != 0) {
        return;
    }
    port_ = FreePort();
    const std::string f = folder_.string();
    std::ofstream(folder_ / "nginx.conf")
        << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
        << "pid " << f << "/nginx.pid;\nerror_log " << f << "/error.log;\n"
        << "events { worker_connections 64; }\n"
        << "http {\n  access_log " << f << "/access.log;\n"
        << "  client_body_temp_path " << f << "/temp/body;\n"
        << "  proxy_temp_path " << f << "/temp/proxy;\n"
        << "  fastcgi_temp_path " << f << "/temp/fastcgi;\n"
        << "  uwsgi_temp_path " << f << "/temp/uwsgi;\n"
        << "  scgi_temp_path " << f << "/temp/scgi;\n"
        << "  types { text/plain txt; image/png png; video/mp4 mp4; }\n"
        << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << root_.string()
        << ";\n  }\n}\n";
    std::vector<std::string> argv{kNginx, "-p", f, "-c", f + "/nginx.conf", "-e", f + "/error.log"};
    std::vector<char*> raw;
    for (std::string& argument : argv) {
        raw.push_back(argument.data());
    }
    raw.push_back(nullptr);
    if (posix_spawn(&pid_, kNginx, nullptr, nullptr, raw.data(), environ) != 0) {
        pid_ = -1;
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Accepts(port_) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

StaticWebServer::~StaticWebServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

std::string StaticWebServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

void StaticWebServer::Put(const std::string& path, const std::string& bytes) const {
    const std::filesystem::path file = root_ / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

int StaticWebServer::Served(const std::string& path) const {
    std::ifstream log(folder_ / "access.log");
    const std::string wanted = "GET /" + path + " ";
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        count += line.find(wanted) != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace gemfall::test
