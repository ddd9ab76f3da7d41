/*
 * Exercises HTTP requests end to end against small servers on this machine. A request is started,
 * frames are stepped until it reports that it is done, and then its status, text and error are
 * read. The tests keep apart an answer with an error status, which is a success of the transport,
 * and a transfer that failed, which is a network error. They also watch the client's count of
 * requests in flight, which must return to zero after completion, refusal or cancellation.
 */
#include "platform/net/HttpRequest.h"

#include <chrono>
#include <string>
#include <thread>

#include "EngineFixture.h"
#include "LoopbackServer.h"
#include "platform/core/Engine.h"
#include "platform/net/Network.h"

namespace gemfall::test {
namespace {

class HttpRequestTest : public EngineTest {
protected:
    // Steps frames until the request is done; real transfers take real time,
    // so frames are a millisecond apart, for at most five seconds.
    void StepUntilDone(const HttpRequest& request) {
        // The steady clock ignores changes to the system time. The limit turns a request that
        // never ends into a failed assertion instead of a hanging test.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!request.isDone() && std::chrono::steady_clock::now() < give_up) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(request.isDone());
    }

    // Limits short enough that waiting for a server that never answers costs a test about 300 ms.
    static HttpOptions Short() {
        HttpOptions options;
        options.connectTimeoutMs = 300;
        options.totalTimeoutMs = 300;
        return options;
    }
};

TEST_F(HttpRequestTest, APostCarriesItsFormEncodedAndReadsTheAnswerOfAnyStatus) {
    LoopbackServer server([](const HttpExchange& exchange) {
        // Both statuses send the same body, so the checks below also prove that the text of a 404
        // is kept.
        return HttpReply::Text("1&57&1234", exchange.path == "/missing" ? 404 : 200);
    });
    // The values hold characters with a meaning of their own in a form: plus, slash, equals,
    // ampersand and space. A space must become %20, and the three UTF-8 bytes are escaped one by
    // one.
    const HttpForm form{{"userID", "AB+/=="}, {"name", "a b&c=d"}, {"utf8", "\xEC\xA0\x95"}};
    EXPECT_EQ(HttpRequest::EncodeForm(form),
              "userID=AB%2B%2F%3D%3D&name=a%20b%26c%3Dd&utf8=%EC%A0%95");

    const auto request = HttpRequest::Post(server.url() + "sendscore", form);
    StepUntilDone(*request);
    EXPECT_FALSE(request->networkError()) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "1&57&1234");
    EXPECT_EQ(request->bytes().size(), 9u);
    ASSERT_EQ(server.requests().size(), 1u);
    const HttpExchange seen = server.requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/sendscore");
    // The server has decoded the form again, so this proves the round trip and not just the
    // encoded text.
    EXPECT_EQ(seen.form.at("userID"), "AB+/==");
    EXPECT_EQ(seen.form.at("name"), "a b&c=d");
    EXPECT_EQ(engine().http().inFlight(), 0);

    // An error status is an answer, not a network failure.
    const auto missing = HttpRequest::Get(server.url() + "missing");
    StepUntilDone(*missing);
    EXPECT_FALSE(missing->networkError());
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->text(), "1&57&1234");
}

TEST_F(HttpRequestTest, TransportFailuresEndAsNetworkErrorsWithTheirReason) {
    LoopbackServer silent([](const HttpExchange&) { return HttpReply::Silent(); });
    LoopbackServer huge(
        [](const HttpExchange&) { return HttpReply::Text(std::string(5000, 'x')); });
    LoopbackServer gone([](const HttpExchange&) { return HttpReply::Text(""); });
    // Its address stays usable as text, but nothing listens there any more, so connecting fails.
    gone.Stop();
    HttpOptions small = Short();
    // The limit lies below the 5000 bytes the huge server sends, so the transfer is cut off on the
    // way.
    small.maxAnswerBytes = 4096;

    // All three are started before any is waited for, so their timeouts overlap instead of adding
    // up.
    const auto refused = HttpRequest::Post(gone.url() + "getmyrank", {}, Short());
    const auto timedOut = HttpRequest::Post(silent.url() + "getmyrank", {}, Short());
    const auto tooLarge = HttpRequest::Get(huge.url(), small);
    StepUntilDone(*refused);
    StepUntilDone(*timedOut);
    StepUntilDone(*tooLarge);
    for (const HttpRequest* request : {refused.get(), timedOut.get(), tooLarge.get()}) {
        EXPECT_TRUE(request->networkError()) << request->url();
        EXPECT_FALSE(request->error().empty());
    }
    EXPECT_NE(timedOut->error().find("timed out"), std::string::npos) << timedOut->error();
    EXPECT_EQ(tooLarge->error(), "the answer is larger than 4096 bytes");
    // A part received before the cut may remain, but not more than the limit.
    EXPECT_LE(tooLarge->text().size(), 4096u);
}

TEST_F(HttpRequestTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // The last one has no scheme at all, which must not be taken to mean http.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://x/", "127.0.0.1"}) {
        const auto request = HttpRequest::Get(url);
        // No frame has been stepped: a refused address is done as soon as Get returns.
        EXPECT_TRUE(request->isDone()) << url;
        EXPECT_TRUE(request->networkError()) << url;
    }
    EXPECT_EQ(engine().http().inFlight(), 0);
}

TEST_F(HttpRequestTest, ARequestDroppedInFlightIsCancelled) {
    LoopbackServer silent([](const HttpExchange&) { return HttpReply::Silent(); });
    auto dropped = HttpRequest::Get(silent.url());
    Step(3);
    EXPECT_EQ(engine().http().inFlight(), 1);
    // Dropping the handle cancels at once, so the count falls before another frame runs. The Step
    // after it checks that nothing arriving late changes the count again.
    dropped.reset();
    EXPECT_EQ(engine().http().inFlight(), 0);
    Step();
    EXPECT_EQ(engine().http().inFlight(), 0);

    // Posts dropped the moment they are made, while the client's thread may
    // still be sending their forms; the next one is answered as usual.
    LoopbackServer answering([](const HttpExchange&) { return HttpReply::Text("1"); });
    for (int i = 0; i < 20; ++i) {
        HttpRequest::Post(answering.url(), {{"form", std::string(4000, 'x')}}).reset();
        Step();
    }
    const auto kept = HttpRequest::Post(answering.url(), {{"form", "x"}});
    StepUntilDone(*kept);
    EXPECT_EQ(kept->text(), "1");
    EXPECT_EQ(engine().http().inFlight(), 0);
}

TEST_F(HttpRequestTest, AServerOnThisMachineIsAlwaysReachable) {
    EXPECT_TRUE(Network::IsReachable("http://127.0.0.1:9999/"));
    EXPECT_TRUE(Network::IsReachable("http://localhost:9999/"));
    EXPECT_TRUE(Network::IsReachable("http://[::1]:9999/"));
    // This host starts like a loopback address but is an ordinary name, so it must get the same
    // answer as the network in general.
    EXPECT_EQ(Network::IsReachable("http://127.example.com/"), Network::IsReachable());
}

}  // namespace
}  // namespace gemfall::test
