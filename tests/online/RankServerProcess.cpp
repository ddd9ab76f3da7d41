/*
 * Runs the gemfall-server executable as a child process and relays requests to it with libcurl.
 * The constructor returns after waiting for the port, Forward then makes one blocking transfer per
 * request, and the destructor ends the process.
 */
#include "online/RankServerProcess.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <vector>

#include "ChildProcess.h"

namespace gemfall::test {
namespace {

// curl may call this several times for one answer, so it appends. Returning fewer bytes than were
// handed over would make curl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

}  // namespace

RankServerProcess::RankServerProcess() : port_(server::test::FindFreePort()) {
    process_ = std::make_unique<server::test::ChildProcess>(
        std::vector<std::string>{GEMFALL_SERVER_EXECUTABLE, "--port", std::to_string(port_), "--db",
                                 (folder_.path() / "board.sqlite").string()},
        folder_.path() / "server.log");
    EXPECT_TRUE(server::test::WaitForPort(port_)) << "gemfall-server did not start";
}

RankServerProcess::~RankServerProcess() {
    // Waiting here means the process has ended before folder_, which holds its database and log,
    // is destroyed.
    process_->Signal(SIGTERM);
    process_->Wait();
}

std::string RankServerProcess::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

HttpReply RankServerProcess::Forward(const HttpExchange& exchange) const {
    CURL* curl = curl_easy_init();
    const std::string address =
        url() + exchange.path.substr(exchange.path.starts_with('/') ? 1 : 0);
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    // curl does not copy these bytes; the exchange has to stay alive until the transfer is done.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, exchange.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(exchange.body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    const CURLcode done = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Only a failed transfer closes the connection. An HTTP error status still counts as CURLE_OK
    // and is passed on with its body.
    if (done != CURLE_OK) {
        return HttpReply::Close();
    }
    return HttpReply::Text(body, static_cast<int>(status));
}

}  // namespace gemfall::test
