/*
 * Builds GET and POST requests, encodes form fields and passes the request to the engine's HTTP
 * client. Get and Post both go through Start, which returns an object even on failure, so callers
 * learn of errors from the request itself. While a transfer runs, `client_` links the two sides;
 * the client clears it when the transfer ends.
 */
#include "platform/net/HttpRequest.h"

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

namespace gemfall {

namespace {

// Only `text` is lowered, and only in ASCII, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

void AppendEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Plain char may be signed; a negative value shifted right would index before `kHex`.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            out += c;
        } else {
            // One %XX for each byte, not each character: a space becomes %20, a UTF-8 "é" becomes
            // %C3%A9.
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
}

}  // namespace

HttpRequest::HttpRequest(std::string url, std::string form, bool post, const HttpOptions& options)
    : url_(std::move(url)), form_(std::move(form)), post_(post), options_(options) {}

HttpRequest::~HttpRequest() {
    // Null once the transfer ended or was never started, so only a running one is cancelled.
    if (client_ != nullptr) {
        client_->Remove(*this);
    }
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, const HttpOptions& options) {
    return Start(std::move(url), {}, false, options);
}

std::unique_ptr<HttpRequest> HttpRequest::Post(std::string url, const HttpForm& form,
                                               const HttpOptions& options) {
    return Start(std::move(url), EncodeForm(form), true, options);
}

std::unique_ptr<HttpRequest> HttpRequest::Start(std::string url, std::string form, bool post,
                                                const HttpOptions& options) {
    std::unique_ptr<HttpRequest> request(
        new HttpRequest(std::move(url), std::move(form), post, options));
    if (!StartsWithNoCase(request->url_, "http://") &&
        !StartsWithNoCase(request->url_, "https://")) {
        request->Fail("only http:// and https:// addresses are fetched");
    } else {
        // The result can be ignored: when Add returns false it has already called Fail on the
        // request.
        Engine::Current().http().Add(*request);
    }
    return request;
}

std::string HttpRequest::EncodeForm(const HttpForm& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        // Each field adds at least its "=", so `out` is empty only before the first one. Repeated
        // names are kept, in order: a=1&a=2.
        if (!out.empty()) {
            out += '&';
        }
        AppendEncoded(out, name);
        out += '=';
        AppendEncoded(out, value);
    }
    return out;
}

// Leaves status and body as they are, so what Finish stored before calling this stays readable.
void HttpRequest::Fail(std::string why) {
    done_ = true;
    networkError_ = true;
    error_ = std::move(why);
}

}  // namespace gemfall
