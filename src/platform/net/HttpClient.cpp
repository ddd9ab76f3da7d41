#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"

namespace gemfall {

namespace {

// One running transfer: libcurl's handle and where it tells what failed.
struct Transfer {
    CURL* easy = nullptr;
    char error[CURL_ERROR_SIZE] = {};
};

}  // namespace

struct HttpClient::Backend {
    CURLM* multi = nullptr;
    // Handles of finished transfers, kept for the next ones.
    std::vector<CURL*> spare;
    std::vector<HttpRequest*> running;

    Backend() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
            multi = curl_multi_init();
        }
        if (multi == nullptr) {
            Log::Error("HTTP: libcurl could not be set up; no request will be sent");
        }
    }
    ~Backend() {
        for (CURL* easy : spare) {
            curl_easy_cleanup(easy);
        }
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
    }
};

HttpClient::HttpClient() = default;

std::size_t HttpClient::WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    return request->Append(data, size * count) ? size * count : 0;
}

HttpClient::~HttpClient() {
    if (!backend_) {
        return;
    }
    // Requests that outlive the engine end as failed, and stay readable.
    const std::vector<HttpRequest*> running = backend_->running;
    for (HttpRequest* request : running) {
        Remove(*request);
        request->Fail("the engine shut down");
    }
}

bool HttpClient::Add(HttpRequest& request) {
    if (!backend_) {
        backend_ = std::make_unique<Backend>();
    }
    if (backend_->multi == nullptr) {
        request.Fail("libcurl could not be set up");
        return false;
    }
    CURL* easy = nullptr;
    if (!backend_->spare.empty()) {
        easy = backend_->spare.back();
        backend_->spare.pop_back();
        curl_easy_reset(easy);
    } else {
        easy = curl_easy_init();
    }
    if (easy == nullptr) {
        request.Fail("libcurl could not make a transfer");
        return false;
    }
    auto* transfer = new Transfer{easy};
    const HttpOptions& options = request.options_;
    curl_easy_setopt(easy, CURLOPT_URL, request.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options.maxAnswerBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &request);
    if (request.post_) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.form_.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.form_.size()));
    }
    if (curl_multi_add_handle(backend_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        delete transfer;
        request.Fail("libcurl refused the transfer");
        return false;
    }
    request.transfer_ = transfer;
    request.client_ = this;
    backend_->running.push_back(&request);
    ++inFlight_;
    return true;
}

void HttpClient::Remove(HttpRequest& request) {
    auto* transfer = static_cast<Transfer*>(request.transfer_);
    if (transfer == nullptr) {
        return;
    }
    curl_multi_remove_handle(backend_->multi, transfer->easy);
    backend_->spare.push_back(transfer->easy);
    delete transfer;
    request.transfer_ = nullptr;
    request.client_ = nullptr;
    std::erase(backend_->running, &request);
    --inFlight_;
}

void HttpClient::Poll() {
    if (inFlight_ == 0) {
        return;
    }
    int running = 0;
    curl_multi_perform(backend_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(backend_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        const CURLcode result = message->data.result;
        long status = 0;
        curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
        auto* transfer = static_cast<Transfer*>(request->transfer_);
        std::string why;
        if (result == CURLE_WRITE_ERROR || result == CURLE_FILESIZE_EXCEEDED) {
            why = "the answer is larger than " + std::to_string(request->options_.maxAnswerBytes) +
                  " bytes";
        } else if (result != CURLE_OK) {
            why = transfer->error[0] != '\0' ? transfer->error : curl_easy_strerror(result);
        }
        Remove(*request);
        request->responseCode_ = status;
        if (result != CURLE_OK) {
            request->Fail(std::move(why));
        } else {
            request->done_ = true;
        }
    }
}

}  // namespace gemfall
