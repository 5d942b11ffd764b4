/*
 * Runs HTTP requests over one shared libcurl multi handle, without waiting. Post and Get prepare a
 * transfer, check the address and hand it to Start, which lists it in Active; a transfer that
 * fails before that comes back as a request that is already done. Poll drives the listed
 * transfers: Write gathers the body, then Complete turns curl's result and the status into a
 * response or a failure, and Detach takes the transfer off the list. The list and the HttpRequest
 * share ownership, so a request dropped early must abort its transfer explicitly.
 */
#include "engine/runtime/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "engine/runtime/clock.h"

namespace Engine {

namespace Detail {

struct HttpTransfer {
    CURL* Easy = nullptr;
    HttpOptions Options;
    std::vector<std::uint8_t> RequestBody;
    // Kept apart from Response, so a partly received body is never visible to callers.
    HttpResponse Received;  // filled while the answer comes in
    Base::Result<HttpResponse> Response = Base::Fail("Not finished");
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    bool Done = false;
    bool TooLarge = false;

    curl_slist* Headers = nullptr;

    // The easy handle goes first because it still points at the header list, and at the buffers in
    // this struct.
    ~HttpTransfer() {
        if (Easy) curl_easy_cleanup(Easy);
        if (Headers) curl_slist_free_all(Headers);
    }
};

}  // namespace Detail

namespace {

using Detail::HttpTransfer;

struct Multi {
    CURLM* Handle = nullptr;
    std::vector<std::shared_ptr<HttpTransfer>> Active;
    // Starts at -1 so that a check on frame 0 is not mistaken for a second poll of that frame.
    std::int64_t LastPollFrame = -1;

    Multi() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        Handle = curl_multi_init();
    }
    ~Multi() {
        // Easy handles leave the multi handle before they can be freed, and the multi handle
        // itself is closed last, the order libcurl asks for.
        for (auto& transfer : Active) curl_multi_remove_handle(Handle, transfer->Easy);
        Active.clear();
        curl_multi_cleanup(Handle);
    }
};

Multi& TheMulti() {
    static Multi multi;
    return multi;
}

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpTransfer*>(user);
    const std::size_t bytes = size * count;
    std::vector<std::uint8_t>& body = transfer.Received.Body;
    // The limit itself is still allowed: with a limit of 100 and 90 bytes held, a chunk of 10 is
    // kept and a chunk of 11 ends the transfer.
    if (body.size() + bytes > transfer.Options.MaxResponseBytes) {
        transfer.TooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

void Finish(HttpTransfer& transfer, Base::Failure failure) {
    transfer.Done = true;
    transfer.Response = std::move(failure);
}

// Moving Received takes its body but leaves the number in Status behind, so HttpRequest::Status()
// still works afterwards.
void Succeed(HttpTransfer& transfer) {
    transfer.Done = true;
    transfer.Response = std::move(transfer.Received);
}

void Complete(HttpTransfer& transfer, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(transfer.Easy, CURLINFO_RESPONSE_CODE, &status);
    // Stored before the outcome is decided, so that a 404 can be read through Status() although
    // Response() is a failure.
    transfer.Received.Status = status;
    // Tested before the curl code, because stopping in Write also shows up as a curl error and its
    // text would hide the real reason.
    if (transfer.TooLarge) {
        Finish(transfer, Base::Fail("Response larger than " +
                                    std::to_string(transfer.Options.MaxResponseBytes) + " bytes"));
    } else if (code != CURLE_OK) {
        Finish(transfer, Base::Fail(transfer.ErrorBuffer[0] ? std::string(transfer.ErrorBuffer)
                                                            : curl_easy_strerror(code)));
    } else if (status < 200 || status > 299) {
        Finish(transfer, Base::Fail("HTTP " + std::to_string(status)));
    } else {
        Succeed(transfer);
    }
}

// Erasing the list entry drops one owner, so the caller must hold another shared pointer while it
// still uses the transfer.
void Detach(Multi& multi, HttpTransfer& transfer) {
    curl_multi_remove_handle(multi.Handle, transfer.Easy);
    std::erase_if(multi.Active, [&](const auto& active) { return active.get() == &transfer; });
}

// The transfer is done but was never listed in Active, so a later Abort() leaves it alone and
// keeps this error.
HttpRequest Failed(std::shared_ptr<HttpTransfer> transfer, std::string error) {
    Finish(*transfer, Base::Fail(std::move(error)));
    return HttpRequest::FromTransfer(std::move(transfer));
}

}  // namespace

// Lets the free functions in this file build a request, since the constructor is private.
HttpRequest HttpRequest::FromTransfer(std::shared_ptr<Detail::HttpTransfer> transfer) {
    return HttpRequest(std::move(transfer));
}

HttpRequest::HttpRequest(HttpRequest&& other) noexcept : _transfer(std::move(other._transfer)) {}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // Without this the old transfer would run on, kept alive by the Active list with no
        // request left to read it.
        Abort();
        _transfer = std::move(other._transfer);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    Abort();
}

bool HttpRequest::IsDone() const {
    // An empty or moved-from request counts as done, so a routine waiting on it does not wait
    // forever; Response() then says "No request".
    if (!_transfer) return true;
    if (!_transfer->Done) {
        Multi& multi = TheMulti();
        // A request started after this frame's poll makes no progress here until the next frame.
        if (multi.LastPollFrame != Clock::FrameCount()) HttpClient::Poll();
    }
    return _transfer->Done;
}

const Base::Result<HttpResponse>& HttpRequest::Response() const {
    static const Base::Result<HttpResponse> none = Base::Fail("No request");
    return _transfer ? _transfer->Response : none;
}

long HttpRequest::Status() const {
    return _transfer ? _transfer->Received.Status : 0;
}

void HttpRequest::Abort() {
    if (!_transfer || _transfer->Done) return;
    Detach(TheMulti(), *_transfer);
    // Status() stays 0 after an abort, because only Complete stores the status.
    Finish(*_transfer, Base::Fail("Aborted"));
}

namespace {

Base::Result<std::shared_ptr<HttpTransfer>> Prepare(std::string_view url, const HttpOptions& options) {
    // On the heap from the start, because curl keeps raw pointers to the struct and its error
    // buffer, so its address must not change.
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->Options = options;
    transfer->Easy = curl_easy_init();
    if (!transfer->Easy) return Base::Fail("Could not create an HTTP transfer");
    CURL* easy = transfer->Easy;
    // A string_view need not end in a zero byte, which curl needs; curl keeps its own copy of the
    // address.
    const std::string address(url);
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Also holds for redirects, so a server cannot send a GET on to another scheme such as file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.ConnectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.TotalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // No "Expect: 100-continue": it costs a round trip and some servers refuse it.
    transfer->Headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->Headers);
    return transfer;
}

HttpRequest Start(std::shared_ptr<HttpTransfer> transfer) {
    Multi& multi = TheMulti();
    // Listed in Active only after curl has accepted it, so each listed transfer is attached to the
    // multi handle.
    if (curl_multi_add_handle(multi.Handle, transfer->Easy) != CURLM_OK)
        return Failed(std::move(transfer), "Could not start an HTTP transfer");
    multi.Active.push_back(transfer);
    return HttpRequest::FromTransfer(std::move(transfer));
}

bool IsHttpAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        return url.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), url.begin(),
                          [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace

HttpRequest HttpClient::Post(std::string_view url, std::span<const std::uint8_t> body,
                             const HttpOptions& options) {
    Base::Result<std::shared_ptr<HttpTransfer>> prepared = Prepare(url, options);
    if (!prepared) return Failed(std::make_shared<HttpTransfer>(), prepared.Error());
    std::shared_ptr<HttpTransfer> transfer = std::move(*prepared);
    if (!IsHttpAddress(url)) return Failed(std::move(transfer), "Not an http or https address");
    // Curl does not copy the data given as POSTFIELDS, so the transfer keeps its own copy and the
    // caller's span need only last for this call.
    transfer->RequestBody.assign(body.begin(), body.end());
    CURL* easy = transfer->Easy;
    transfer->Headers = curl_slist_append(transfer->Headers, "Content-Type: application/octet-stream");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->Headers);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(transfer->RequestBody.data()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->RequestBody.size()));
    // A redirect answer to a POST therefore ends as a failure such as "HTTP 302".
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    return Start(std::move(transfer));
}

HttpRequest HttpClient::Get(std::string_view url, const HttpOptions& options) {
    Base::Result<std::shared_ptr<HttpTransfer>> prepared = Prepare(url, options);
    if (!prepared) return Failed(std::make_shared<HttpTransfer>(), prepared.Error());
    std::shared_ptr<HttpTransfer> transfer = std::move(*prepared);
    if (!IsHttpAddress(url)) return Failed(std::move(transfer), "Not an http or https address");
    CURL* easy = transfer->Easy;
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // With MaxRedirects at 0 the redirect answer itself becomes the failure, "HTTP 302"; with 3, a
    // fourth redirect fails with curl's own reason.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.MaxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options.MaxRedirects);
    return Start(std::move(transfer));
}

void HttpClient::Poll() {
    Multi& multi = TheMulti();
    // Recorded even when nothing is active, so that IsDone() does not poll again in this frame.
    multi.LastPollFrame = Clock::FrameCount();
    if (multi.Active.empty()) return;
    int running = 0;
    curl_multi_perform(multi.Handle, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.Handle, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto it = std::find_if(multi.Active.begin(), multi.Active.end(), [&](const auto& transfer) {
            return transfer->Easy == message->easy_handle;
        });
        if (it == multi.Active.end()) continue;
        // A copy, not a reference: Detach erases the list entry, which may be the last other
        // owner.
        const std::shared_ptr<HttpTransfer> transfer = *it;
        // The message is read before Detach, because removing the easy handle invalidates it.
        Complete(*transfer, message->data.result);
        Detach(multi, *transfer);
    }
}

std::size_t HttpClient::ActiveCount() {
    return TheMulti().Active.size();
}

}  // namespace Engine
