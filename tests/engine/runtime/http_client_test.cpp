// The HTTP client against a loopback server: bodies both ways, failures as texts, limits, aborts.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/runtime/http_client.h"
#include "tests/support/server_process.h"

namespace ClientTests {
namespace {

using Engine::HttpClient;
using Engine::HttpRequest;
using TestSupport::FreePort;

// Runs a real server on its own thread for each test, on a port picked by the system. The routes
// cover good answers as well as slow, endless, stalled and misdirected ones. Handlers that could
// run on watch _stopping, because TearDown() joins the server's thread and would otherwise wait
// for them.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.body, "application/octet-stream");
        });
        _server.Get("/picture", [](const httplib::Request&, httplib::Response& response) {
            // The length is given because the bytes contain a zero, at which a plain C string
            // would end.
            response.set_content(std::string("\x89PNG\0\1", 6), "image/png");
        });
        _server.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/picture");
        });
        _server.Get("/large", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Tells the test that the request has really arrived at the server.
            ++_slowStarted;
            // Up to 300 steps of 10 ms, about 3 seconds: much longer than the 200 ms time-out used
            // against it, yet cut short when the test ends.
            for (int i = 0; i < 300 && !_stopping; ++i) usleep(10'000);
            response.set_content("late", "text/plain");
        });
        // 64 MiB of zeros, which the server compresses (text, and the client accepts gzip and brotli) to a
        // few hundred bytes on the wire: the client inflates it while it reads.
        _server.Get("/bomb", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(64u << 20, '\0'), "text/plain");
        });
        // A body that never ends, sent as fast as the client takes it.
        _server.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
                    const std::string chunk(64 * 1024, 'e');
                    // Returning false ends the body, either because the test is over or because
                    // the client has closed the connection.
                    return !_stopping && sink.write(chunk.data(), chunk.size());
                });
        });
        // Headers and one byte, then nothing more until the test ends.
        _server.Get("/stalled", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain",
                                                  [this](std::size_t offset, httplib::DataSink& sink) {
                                                      // The first call has offset 0 and sends the single
                                                      // byte; the next one has offset 1 and waits.
                                                      if (offset == 0) return sink.write("s", 1);
                                                      std::unique_lock lock(_stallMutex);
                                                      _stall.wait(lock, [this] { return _stopping.load(); });
                                                      return false;
                                                  });
        });
        _server.Get("/elsewhere", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/passwd");
        });
        _server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop");
        });
        _server.set_keep_alive_timeout(0);  // so that stop() does not wait for idle connections
        // Binding comes before the thread starts, so the port is known to Url() as soon as SetUp()
        // returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    void TearDown() override {
        {
            // The flag is atomic, but it is set under the lock all the same: otherwise the change
            // and the notification could fall between the stalled handler's check and its sleep,
            // and it would never wake.
            std::lock_guard lock(_stallMutex);
            _stopping = true;
        }
        // Wakes the stalled handler before stop() and join(), which need the handlers to finish.
        _stall.notify_all();
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    // Polls about once a millisecond for at least 10 seconds, since requests finish only with the
    // help of Poll(). A failed ASSERT leaves just this function, not the test that called it.
    static void Wait(const HttpRequest& request) {
        for (int i = 0; i < 10000 && !request.IsDone(); ++i) {
            HttpClient::Poll();
            usleep(1000);
        }
        ASSERT_TRUE(request.IsDone());
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<int> _slowStarted{0};
    std::atomic<bool> _stopping{false};
    std::mutex _stallMutex;
    std::condition_variable _stall;
};

TEST_F(HttpClientTest, PostSendsTheBytesAndGetFetchesThemThroughARedirect) {
    std::vector<std::uint8_t> body(100'000);
    // Since 7 is odd, i * 7 runs through all 256 byte values before it repeats, so zeros and bytes
    // above 127 are sent too.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7);
    const HttpRequest post = HttpClient::Post(Url("/echo"), body);
    const HttpRequest get = HttpClient::Get(Url("/moved"));
    EXPECT_FALSE(post.IsDone());  // starting never waits for the answer
    Wait(post);
    Wait(get);
    ASSERT_TRUE(post.Response()) << post.Response().Error();
    EXPECT_EQ(post.Response()->Status, 200);
    EXPECT_EQ(post.Response()->Body, body);
    ASSERT_TRUE(get.Response()) << get.Response().Error();
    EXPECT_EQ(get.Response()->Body, (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0, 1}));
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

TEST_F(HttpClientTest, FailuresArriveAsErrorTexts) {
    Engine::HttpOptions small;
    // The /large route answers with 65,536 bytes, 64 times this limit.
    small.MaxResponseBytes = 1024;
    const int closedPort = FreePort();
    struct Case {
        const char* What;
        HttpRequest Request;
        std::string Error;  // empty: any non-empty text
    };
    // All requests are started while the table is filled and waited for afterwards. An empty
    // expected text stands where the wording depends on the system.
    std::vector<Case> cases;
    cases.push_back({"not found", HttpClient::Get(Url("/nothing")), "HTTP 404"});
    // The /moved route exists for GET only, so the POST finds no handler and gets 404.
    cases.push_back(
        {"POST not redirected", HttpClient::Post(Url("/moved"), std::vector<std::uint8_t>{1}), "HTTP 404"});
    cases.push_back({"too large", HttpClient::Get(Url("/large"), small), "Response larger than 1024 bytes"});
    cases.push_back({"refused", HttpClient::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/"), ""});
    cases.push_back({"not http", HttpClient::Get("file:///etc/passwd"), "Not an http or https address"});
    for (auto& c : cases) {
        Wait(c.Request);
        EXPECT_FALSE(c.Request.Response().Ok()) << c.What;
        if (!c.Error.empty()) {
            EXPECT_EQ(c.Request.Response().Error(), c.Error) << c.What;
        }
    }
    EXPECT_EQ(cases[0].Request.Status(), 404) << "the status of an answer outside 2xx stays readable";
}

TEST_F(HttpClientTest, TimeOutAndDroppedRequestsEndTheirTransfers) {
    Engine::HttpOptions quick;
    quick.TotalTimeoutMs = 200;
    const HttpRequest timed = HttpClient::Get(Url("/slow"), quick);
    Wait(timed);
    EXPECT_NE(timed.Response().Error().find("timed out"), std::string::npos) << timed.Response().Error();

    {
        HttpRequest dropped = HttpClient::Get(Url("/slow"));
        // The timed request above was the first to reach /slow, so a count of 2 means that the
        // second has arrived. Only then does leaving the block drop a transfer that is truly under
        // way.
        for (int i = 0; i < 5000 && _slowStarted < 2; ++i) {
            HttpClient::Poll();
            usleep(1000);
        }
        EXPECT_EQ(HttpClient::ActiveCount(), 1u);
    }
    // No Poll() in between: dropping the last handle must end the transfer by itself.
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

// What a hostile or broken server may answer: the client keeps at most MaxResponseBytes of the body as
// inflated, gives up on a body that stalls when its time-out comes, and follows no redirect out of http.
TEST_F(HttpClientTest, HostileAnswersEndInFailuresWithinTheLimits) {
    Engine::HttpOptions limited;
    // 1,048,576 bytes. The inflated zeros are 64 times as many, though their compressed form would
    // fit easily, so the limit has to count inflated bytes.
    limited.MaxResponseBytes = 1u << 20;
    Engine::HttpOptions quick = limited;
    quick.TotalTimeoutMs = 1000;  // the stalled body never goes on, so only its time-out can end it
    struct Case {
        const char* What;
        HttpRequest Request;
        std::string Error;  // the start of the error text
    };
    std::vector<Case> cases;
    cases.push_back(
        {"gzip bomb", HttpClient::Get(Url("/bomb"), limited), "Response larger than 1048576 bytes"});
    cases.push_back(
        {"endless body", HttpClient::Get(Url("/endless"), limited), "Response larger than 1048576 bytes"});
    cases.push_back({"stalled body", HttpClient::Get(Url("/stalled"), quick), "Operation timed out"});
    cases.push_back({"redirect out of http", HttpClient::Get(Url("/elsewhere"), limited), ""});
    cases.push_back(
        {"redirect loop", HttpClient::Get(Url("/loop"), limited), "Maximum (3) redirects followed"});
    for (auto& c : cases) {
        Wait(c.Request);
        ASSERT_FALSE(c.Request.Response().Ok()) << c.What;
        // Compares only the beginning, as the rest of a text may hold details such as elapsed
        // times. The empty text of the redirect case matches any error, so there only the failure
        // itself counts.
        EXPECT_TRUE(c.Request.Response().Error().starts_with(c.Error))
            << c.What << ": " << c.Request.Response().Error();
    }
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

}  // namespace
}  // namespace ClientTests
