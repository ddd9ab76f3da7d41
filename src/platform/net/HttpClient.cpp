#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/net/HttpRequest.h"

namespace gemfall {

namespace {

// How long the thread sleeps when libcurl asks for nothing sooner and no
// request comes (a new request or a stop wakes it at once).
constexpr int kIdleWaitMs = 1000;

}  // namespace

// One transfer: libcurl's handle and what the thread gathers for the
// request. The main thread sets it up and reads it only while the thread
// does not hold it: before it is started, and after it ended.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    // The form, owned here: libcurl reads it while sending, and the request
    // may go before the transfer ends.
    std::string form;
    std::size_t maxAnswerBytes = 0;
    std::string body;
    char error[CURL_ERROR_SIZE] = {};
    CURLcode result = CURLE_OK;
    long status = 0;
    // Main thread only: the request it runs for, none once that went.
    HttpRequest* request = nullptr;
    // Under the backend's mutex: the request went, the thread stops it.
    bool abandoned = false;
};

struct HttpClient::Backend {
    CURLM* multi = nullptr;
    // Main thread only: handles of ended transfers, kept for the next ones.
    std::vector<CURL*> spare;
    // Main thread only: the requests in flight.
    std::vector<HttpRequest*> running;

    std::mutex mutex;
    // Under the mutex: handed over and not yet given to libcurl; ended and
    // not yet taken up by Poll; the stop.
    std::vector<Transfer*> starting;
    std::vector<Transfer*> ended;
    bool stopping = false;
    // The thread's own: the transfers libcurl runs.
    std::vector<Transfer*> active;
    std::thread thread;

    Backend() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {
            multi = curl_multi_init();
        }
        if (multi == nullptr) {
            Log::Error("HTTP: libcurl could not be set up; no request will be sent");
            return;
        }
        thread = std::thread([this] { Run(); });
    }

    ~Backend() {
        if (thread.joinable()) {
            {
                std::lock_guard lock(mutex);
                stopping = true;
            }
            curl_multi_wakeup(multi);
            thread.join();
        }
        for (Transfer* transfer : active) {
            curl_multi_remove_handle(multi, transfer->easy);
        }
        for (const std::vector<Transfer*>* list : {&active, &starting, &ended}) {
            for (Transfer* transfer : *list) {
                curl_easy_cleanup(transfer->easy);
                delete transfer;
            }
        }
        for (CURL* easy : spare) {
            curl_easy_cleanup(easy);
        }
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
    }

    // Hands a set-up transfer to the thread.
    void Start(Transfer* transfer) {
        {
            std::lock_guard lock(mutex);
            starting.push_back(transfer);
        }
        curl_multi_wakeup(multi);
    }

    void Abandon(Transfer* transfer) {
        {
            std::lock_guard lock(mutex);
            transfer->abandoned = true;
        }
        curl_multi_wakeup(multi);
    }

    // The thread: new transfers to libcurl, abandoned ones out of it, every
    // transfer stepped, the ended ones handed back; then a sleep until a
    // socket is ready, libcurl's next time-out or a wake-up. libcurl works
    // outside the lock, so a frame's Poll never waits on a socket.
    void Run() {
        std::vector<Transfer*> adding;
        std::vector<Transfer*> done;
        std::unique_lock lock(mutex);
        while (!stopping) {
            adding.swap(starting);
            std::erase_if(active, [&done](Transfer* transfer) {
                if (transfer->abandoned) {
                    done.push_back(transfer);
                }
                return transfer->abandoned;
            });
            lock.unlock();

            for (Transfer* transfer : done) {
                curl_multi_remove_handle(multi, transfer->easy);
            }
            for (Transfer* transfer : adding) {
                if (curl_multi_add_handle(multi, transfer->easy) == CURLM_OK) {
                    active.push_back(transfer);
                } else {
                    transfer->result = CURLE_FAILED_INIT;
                    done.push_back(transfer);
                }
            }
            adding.clear();
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) {
                    continue;
                }
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                transfer->result = message->data.result;
                curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &transfer->status);
                curl_multi_remove_handle(multi, transfer->easy);
                std::erase(active, transfer);
                done.push_back(transfer);
            }

            lock.lock();
            ended.insert(ended.end(), done.begin(), done.end());
            done.clear();
            if (stopping || !starting.empty()) {
                continue;
            }
            lock.unlock();
            curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
            lock.lock();
        }
    }
};

HttpClient::HttpClient() = default;

std::size_t HttpClient::WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxAnswerBytes) {
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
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
    auto* transfer = new Transfer;
    transfer->easy = easy;
    const HttpOptions& options = request.options_;
    transfer->maxAnswerBytes = options.maxAnswerBytes;
    transfer->request = &request;
    curl_easy_setopt(easy, CURLOPT_URL, request.url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options.maxAnswerBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
    if (request.post_) {
        transfer->form = std::move(request.form_);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->form.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(transfer->form.size()));
    }
    request.transfer_ = transfer;
    request.client_ = this;
    backend_->running.push_back(&request);
    ++inFlight_;
    backend_->Start(transfer);
    return true;
}

void HttpClient::Detach(HttpRequest& request) {
    request.transfer_ = nullptr;
    request.client_ = nullptr;
    std::erase(backend_->running, &request);
    --inFlight_;
}

void HttpClient::Remove(HttpRequest& request) {
    auto* transfer = static_cast<Transfer*>(request.transfer_);
    if (transfer == nullptr) {
        return;
    }
    transfer->request = nullptr;
    ++abandoned_;
    backend_->Abandon(transfer);
    Detach(request);
}

void HttpClient::Recycle(Transfer* transfer) {
    backend_->spare.push_back(transfer->easy);
    delete transfer;
}

void HttpClient::Poll() {
    if (inFlight_ == 0 && abandoned_ == 0) {
        return;
    }
    {
        std::lock_guard lock(backend_->mutex);
        ended_.swap(backend_->ended);
    }
    for (Transfer* transfer : ended_) {
        if (transfer->request == nullptr) {
            --abandoned_;
            Recycle(transfer);
        } else {
            Finish(*transfer);
        }
    }
    ended_.clear();
}

void HttpClient::Finish(Transfer& transfer) {
    HttpRequest& request = *transfer.request;
    std::string why;
    if (transfer.result == CURLE_WRITE_ERROR || transfer.result == CURLE_FILESIZE_EXCEEDED) {
        why = "the answer is larger than " + std::to_string(request.options_.maxAnswerBytes) +
              " bytes";
    } else if (transfer.result == CURLE_FAILED_INIT) {
        why = "libcurl refused the transfer";
    } else if (transfer.result != CURLE_OK) {
        why = transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(transfer.result);
    }
    request.responseCode_ = transfer.status;
    request.body_ = std::move(transfer.body);
    const bool failed = transfer.result != CURLE_OK;
    Detach(request);
    Recycle(&transfer);
    if (failed) {
        request.Fail(std::move(why));
    } else {
        request.done_ = true;
    }
}

}  // namespace gemfall
