#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace gemfall::test {

namespace {

// An fd of -1 marks a connection already closed, to be erased at the end of the round. A silent
// one stays open but is no longer polled for input.
struct Connection {
    int fd = -1;
    std::string received;
    bool silent = false;
};

int Listen(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    // Start after Stop binds the same port again; without this option, old connections in
    // TIME_WAIT could make that bind fail.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0) {
        close(fd);
        throw std::runtime_error("the loopback server cannot listen");
    }
    return fd;
}

// Binding port 0 lets the system choose a free port, so the number has to be asked for afterwards.
int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Undoes form encoding: "a%2Bb+c" gives "a+b c". A percent sign without two hex digits after it is
// copied as it stands.
std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The request once whole: its head and a body of its Content-Length.
bool ReadRequest(const std::string& received, HttpExchange& exchange) {
    const std::size_t headEnd = received.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        return false;
    }
    const std::string head = received.substr(0, headEnd);
    std::size_t length = 0;
    for (std::size_t line = head.find("\r\n"); line != std::string::npos;
         line = head.find("\r\n", line + 2)) {
        // `line` is the break before the field. For the last field the inner find gives npos, and
        // substr cuts the huge count down to what is left.
        std::string field = head.substr(line + 2, head.find("\r\n", line + 2) - line - 2);
        for (char& c : field) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (field.starts_with("content-length:")) {
            // 15 is the length of "content-length:", and strtoul skips the blank after it. Without
            // this header the length stays 0 and the request ends with its head.
            length = std::strtoul(field.c_str() + 15, nullptr, 10);
        }
    }
    // The 4 is the blank line's "\r\n\r\n": a head of 50 bytes and a body of 10 need 64. Until
    // then the caller keeps the bytes and tries again after the next read.
    if (received.size() < headEnd + 4 + length) {
        return false;
    }
    const std::size_t space = head.find(' ');
    exchange.method = head.substr(0, space);
    // The path lies between the first two spaces: "POST /a HTTP/1.1" gives "/a".
    exchange.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
    exchange.body = received.substr(headEnd + 4, length);
    exchange.form = LoopbackServer::DecodeForm(exchange.body);
    return true;
}

void SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone away into an error result instead of a SIGPIPE that would end the test program.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler, bool keepAlive)
    : handler_(std::move(handler)), keepAlive_(keepAlive) {
    Start();
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

std::string LoopbackServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

void LoopbackServer::Start() {
    if (thread_.joinable()) {
        return;
    }
    // port_ is 0 the first time and the kept number later. Listening before the thread exists lets
    // clients connect as soon as Start returns, and a failure throws to the caller.
    const int listener = Listen(port_);
    port_ = PortOf(listener);
    // Still true after a Stop; left so, Run would end at once.
    stop_ = false;
    thread_ = std::thread([this, listener] { Run(listener); });
}

void LoopbackServer::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    // An idle Run looks at the flag about every 10 ms, the timeout of its poll, so the join is
    // short unless a handler is still running.
    stop_ = true;
    thread_.join();
}

void LoopbackServer::SetHandler(Handler handler) {
    const std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<HttpExchange> LoopbackServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t LoopbackServer::requestCount() const {
    const std::lock_guard lock(mutex_);
    return requests_.size();
}

std::map<std::string, std::string> LoopbackServer::DecodeForm(std::string_view body) {
    std::map<std::string, std::string> form;
    // Takes one pair a round: "a=1&b" gives a = "1" and b = "". A repeated key keeps its last
    // value, and the min covers the last pair, which has no '&' to drop.
    while (!body.empty()) {
        const std::string_view pair = body.substr(0, body.find('&'));
        const std::size_t equals = pair.find('=');
        form[Decode(pair.substr(0, equals))] =
            equals == std::string_view::npos ? "" : Decode(pair.substr(equals + 1));
        body.remove_prefix(std::min(body.size(), pair.size() + 1));
    }
    return form;
}

void LoopbackServer::Run(int listener) {
    std::vector<Connection> connections;
    while (!stop_) {
        // Rebuilt each round with the listener first, so watched[i] belongs to connections[i - 1].
        std::vector<pollfd> watched{{listener, POLLIN, 0}};
        for (const Connection& connection : connections) {
            // With no events asked for, poll still reports POLLHUP and POLLERR, so a silent
            // connection that breaks off is noticed.
            watched.push_back(
                {connection.fd, static_cast<short>(connection.silent ? 0 : POLLIN), 0});
        }
        if (poll(watched.data(), watched.size(), 10) <= 0) {
            continue;
        }
        if ((watched[0].revents & POLLIN) != 0) {
            const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                Connection connection;
                connection.fd = fd;
                // Appended beyond what `watched` covers, so the pairing below still holds; the
                // newcomer is polled from the next round on.
                connections.push_back(std::move(connection));
            }
        }
        for (std::size_t i = 1; i < watched.size(); ++i) {
            Connection& connection = connections[i - 1];
            if ((watched[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = recv(connection.fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                close(connection.fd);
                // Only marked here: erasing now would shift the connections that the rest of
                // `watched` is matched to.
                connection.fd = -1;
                continue;
            }
            connection.received.append(buffer, static_cast<std::size_t>(n));
            HttpExchange exchange;
            if (!ReadRequest(connection.received, exchange)) {
                continue;
            }
            HttpReply reply;
            {
                // The lock is held while the handler runs, so a handler must not call SetHandler,
                // requests or requestCount: std::mutex is not recursive and it would block itself.
                const std::lock_guard lock(mutex_);
                // Recorded before the reply goes out, so a client that has its answer also finds
                // its request counted.
                requests_.push_back(exchange);
                reply = handler_(exchange);
            }
            if (reply.kind == HttpReply::Kind::Silent) {
                connection.silent = true;
                continue;
            }
            if (reply.kind == HttpReply::Kind::Answer) {
                SendAll(connection.fd,
                        "HTTP/1.1 " + std::to_string(reply.status) +
                            " Status\r\nContent-Type: text/plain\r\n"
                            "Content-Length: " +
                            std::to_string(reply.body.size()) +
                            (keepAlive_ ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n") +
                            reply.body);
                if (keepAlive_) {
                    connection.received.clear();
                    continue;
                }
            }
            // Reached by Close, with nothing sent, and by an answer without keep-alive.
            close(connection.fd);
            connection.fd = -1;
        }
        std::erase_if(connections, [](const Connection& connection) { return connection.fd < 0; });
    }
    for (const Connection& connection : connections) {
        close(connection.fd);
    }
    close(listener);
}

}  // namespace gemfall::test
