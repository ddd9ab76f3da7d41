// The load ceiling: the HTTP library's plain answer, on the same worker
// count and connection settings as gemfall-server, with no store behind it.
// Usage: gemfall-server-hello PORT THREADS
#include <httplib.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const auto threads = static_cast<std::size_t>(std::atoi(argv[2]));
    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(10000);
    server.Post(R"(/([A-Za-z]+))", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    return server.listen("127.0.0.1", port) ? 0 : 1;
}
