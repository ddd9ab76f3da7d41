/*
 * Serves a temporary folder over HTTP by running nginx as a child process on a configuration
 * written at start. Put adds files under the served root, and Served counts requests by reading
 * nginx's access log. If nginx cannot be executed, no process is started and process_ stays null.
 */
#include "online/StaticWebServer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "ChildProcess.h"

namespace gemfall::test {
namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";

}  // namespace

StaticWebServer::StaticWebServer() {
    // Process id and a free port number together keep the folders of parallel test processes
    // apart.
    folder_ = std::filesystem::path(testing::TempDir()) /
              ("gemfall-web-" + std::to_string(getpid()) + "-" +
               std::to_string(server::test::FindFreePort()));
    root_ = folder_ / "www";
    std::filesystem::create_directories(root_);
    // nginx makes the temp folders named in the configuration itself, but not their parent.
    std::filesystem::create_directories(folder_ / "temp");
    if (access(kNginx, X_OK) != 0) {
        return;
    }
    port_ = server::test::FindFreePort();
    const std::string f = folder_.string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before nginx reads it. Without daemon and master process, the child started below is the
    // server itself and gets the SIGTERM.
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
    process_ = std::make_unique<server::test::ChildProcess>(
        std::vector<std::string>{kNginx, "-p", f, "-c", f + "/nginx.conf", "-e", f + "/error.log"},
        folder_ / "nginx.out");
    server::test::WaitForPort(port_);
}

StaticWebServer::~StaticWebServer() {
    if (process_ != nullptr) {
        process_->Signal(SIGTERM);
        process_->Wait();
    }
    std::error_code error;
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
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
    // The trailing space ends the match: "GET /a.png " does not count a request for "/a.png2". The
    // response status is not looked at.
    const std::string wanted = "GET /" + path + " ";
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        count += line.find(wanted) != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace gemfall::test
