#pragma once
// HTTP for the game: libcurl's multi interface, driven from the main thread. Starting a request never
// blocks; HttpClient::Poll() moves every transfer on without waiting and delivers finished ones. Poll runs
//   - once per frame from an HttpPoller component in the scene, and
//   - from HttpRequest::IsDone(), at most once per frame, so a routine that waits with
//     `co_await Until([&] { return request.IsDone(); })` makes progress even without a poller.
// No thread is started; name resolution uses libcurl's own resolver inside the transfers.
//
// A request ends in a response (a 2xx answer) or a failure whose text is curl's reason ("Couldn't connect to
// server", "Timeout was reached", ...) or "HTTP <status>" for an answer outside 2xx. Only http and https
// addresses are accepted. Dropping an HttpRequest before it finished aborts the transfer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "engine/runtime/component.h"

namespace Engine {

struct HttpOptions {
    long ConnectTimeoutMs = 10'000;
    long TotalTimeoutMs = 30'000;
    // A larger answer ends the transfer with an error instead of being kept.
    std::size_t MaxResponseBytes = 8u << 20;
    // Redirects are followed for GET only (a POST body is not sent again elsewhere).
    long MaxRedirects = 3;
};

// A 2xx answer.
struct HttpResponse {
    long Status = 0;
    std::vector<std::uint8_t> Body;
};

namespace Detail {
struct HttpTransfer;
}

// One request. Move-only; the transfer ends with its last handle.
class HttpRequest {
  public:
    HttpRequest() = default;
    HttpRequest(HttpRequest&&) noexcept;
    HttpRequest& operator=(HttpRequest&&) noexcept;
    ~HttpRequest();

    bool IsValid() const { return _transfer != nullptr; }
    // True once the answer (or the failure) is in; polls the transfers at most once per frame.
    bool IsDone() const;
    // The answer, or why there is none; only meaningful once IsDone().
    const Base::Result<HttpResponse>& Response() const;
    // The HTTP status of the answer whether or not it was 2xx; 0 when no answer came.
    long Status() const;
    // Ends the transfer now; Response() then reports "Aborted".
    void Abort();

  private:
    friend class HttpClient;

  public:
    // For the client's own use.
    static HttpRequest FromTransfer(std::shared_ptr<Detail::HttpTransfer> transfer);

  private:
    explicit HttpRequest(std::shared_ptr<Detail::HttpTransfer> transfer) : _transfer(std::move(transfer)) {}
    std::shared_ptr<Detail::HttpTransfer> _transfer;
};

class HttpClient {
  public:
    static HttpRequest Post(std::string_view url, std::span<const std::uint8_t> body,
                            const HttpOptions& options = {});
    static HttpRequest Get(std::string_view url, const HttpOptions& options = {});

    // Moves every transfer on without blocking and completes the finished ones.
    static void Poll();
    // Transfers started and not yet completed.
    static std::size_t ActiveCount();
};

// Put one in the scene: polls HTTP once per frame.
class HttpPoller final : public Component {
  protected:
    void Update() override { HttpClient::Poll(); }
};

}  // namespace Engine
