/*
 * Takes messages as HTTP POST bodies through libmicrohttpd, passes them to the handler and sends
 * back its answers. Started creates a Request, Access checks the headers and gathers the body, and
 * Completed deletes it. A full message is run by a worker from _queue when the handler may wait,
 * else on the event thread; a connection whose answer is not ready is suspended and resumed by
 * Run's callback. _mutex guards the queue, the stop flags and _outstanding, which Stop waits on
 * before it ends the daemon.
 */
#include "server/http_endpoint.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace Maivor::Server {

namespace {

// A steady clock, so that setting the system time neither shortens nor extends a request's
// deadline.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Gives "?" when the library has no address or it is neither IPv4 nor IPv6; the text goes to the
// handler and the log.
std::string PeerOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (info == nullptr || info->client_addr == nullptr) return "?";
    char text[INET6_ADDRSTRLEN] = "?";
    const sockaddr* address = info->client_addr;
    if (address->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    else if (address->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    return text;
}

// The body is copied because the library sends it after this returns; the response then owns the
// copy and frees it. An empty body still asks for 1 byte, since malloc(0) may return null and look
// like a failure. Queuing takes its own reference to the response, so destroying it here gives up
// only this function's.
MHD_Result Answer(MHD_Connection* connection, unsigned status, const std::vector<std::uint8_t>& body,
                  bool close) {
    void* copy = std::malloc(body.empty() ? 1 : body.size());
    if (copy == nullptr) return MHD_NO;
    if (!body.empty()) std::memcpy(copy, body.data(), body.size());
    MHD_Response* response =
        MHD_create_response_from_buffer_with_free_callback(body.size(), copy, &std::free);
    if (response == nullptr) {
        std::free(copy);
        return MHD_NO;
    }
    if (!body.empty()) MHD_add_response_header(response, "Content-Type", "application/octet-stream");
    if (close) MHD_add_response_header(response, "Connection", "close");
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
}

}  // namespace

// Lives from Started to Completed. Handled and Done are plain fields: the answering thread writes
// them before it sets State to Answered, and that atomic exchange makes them visible to the event
// thread.
struct HttpEndpoint::Request {
    double Started = SteadySeconds();
    MHD_Connection* Connection = nullptr;
    bool HeadersChecked = false;
    bool Queued = false;
    bool Done = false;
    // Between the event thread and the thread that answers: whether the connection waits, suspended.
    enum { Running, Suspended, Answered };
    // Settles which side resumes the connection. If the answer finds Suspended, the answering
    // thread resumes it; if it finds Running, the event thread sees Answered and either replies
    // directly or resumes it.
    std::atomic<int> State{Running};
    std::string Peer;
    std::vector<std::uint8_t> Body;
    HandledMessage Handled;
};

// The daemon's callbacks, which run on its event thread.
struct EndpointCallbacks {
    // The request line has been read: the request begins, and with it its deadline.
    static void* Started(void* self, const char*, MHD_Connection* connection) {
        auto& endpoint = *static_cast<HttpEndpoint*>(self);
        MHD_set_connection_option(connection, MHD_CONNECTION_OPTION_TIMEOUT,
                                  endpoint._settings.RequestDeadlineSeconds);
        // The returned pointer comes back as *context in Access and Completed.
        auto* request = new HttpEndpoint::Request;
        request->Connection = connection;
        return request;
    }

    static void Completed(void* self, MHD_Connection* connection, void** context,
                          MHD_RequestTerminationCode) {
        delete static_cast<HttpEndpoint::Request*>(*context);
        *context = nullptr;
        // Between requests a connection may only idle for the short keep-alive time.
        MHD_set_connection_option(connection, MHD_CONNECTION_OPTION_TIMEOUT,
                                  static_cast<HttpEndpoint*>(self)->_settings.KeepAliveSeconds);
    }

    static void Logged(void* self, const char* format, va_list args) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        std::string line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        static_cast<HttpEndpoint*>(self)->_log.Warning("http: " + line);
    }

    // Called several times for one request: first with the headers, then for each piece of the
    // body, then with no data once the body is complete, and again after a resume, when Done sends
    // the answer.
    static MHD_Result Access(void* self, MHD_Connection* connection, const char* url, const char* method,
                             const char*, const char* uploadData, std::size_t* uploadSize, void** context) {
        auto& endpoint = *static_cast<HttpEndpoint*>(self);
        auto* request = static_cast<HttpEndpoint::Request*>(*context);
        if (request == nullptr) return MHD_NO;
        if (!request->HeadersChecked) return Begin(endpoint, connection, url, method, *request);
        if (*uploadSize > 0) {
            // The connection's timeout counts idle time, so a body that keeps trickling in would
            // not trip it. This measures from the request line instead.
            if (SteadySeconds() - request->Started > endpoint._settings.RequestDeadlineSeconds) {
                endpoint._log.Error("message from " + request->Peer + " refused: not sent within " +
                                    std::to_string(endpoint._settings.RequestDeadlineSeconds) + " s");
                return MHD_NO;
            }
            if (request->Body.size() + *uploadSize > endpoint._handler.Limits().MaxBodyBytes) return MHD_NO;
            request->Body.insert(request->Body.end(), uploadData, uploadData + *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        if (request->Done)
            return Answer(connection, static_cast<unsigned>(request->Handled.Status), request->Handled.Body,
                          false);
        if (request->Queued) return MHD_YES;
        // The whole body is here.
        const bool onWorker = endpoint._handler.MayWait();
        {
            // The stop check and the count share one lock, so Stop either sees this request in
            // _outstanding or the request sees _stopping and gets a 503.
            const std::lock_guard lock(endpoint._mutex);
            if (!endpoint._stopping) {
                request->Queued = true;
                ++endpoint._outstanding;
                if (onWorker) {
                    // Suspended before it enters the queue: a worker could otherwise finish and
                    // resume the connection before it was suspended.
                    MHD_suspend_connection(connection);
                    request->State = HttpEndpoint::Request::Suspended;
                    endpoint._queue.push_back(request);
                }
            }
        }
        if (!request->Queued) return Answer(connection, MHD_HTTP_SERVICE_UNAVAILABLE, {}, true);
        if (onWorker) {
            endpoint._wake.notify_one();
            return MHD_YES;
        }
        // A message never waits for the disk or the network here, so it runs on this thread. One that
        // only reads is answered at once; one that writes waits, suspended, until it is durable.
        endpoint.Run(*request);
        if (request->State.load(std::memory_order_acquire) == HttpEndpoint::Request::Answered)
            return Answer(connection, static_cast<unsigned>(request->Handled.Status), request->Handled.Body,
                          false);
        MHD_suspend_connection(connection);
        // The answer may arrive between the test above and this exchange. If so, the exchange
        // fails and this thread resumes; if it succeeds, the callback finds Suspended and resumes.
        // Either way it happens exactly once.
        int running = HttpEndpoint::Request::Running;
        if (!request->State.compare_exchange_strong(running, HttpEndpoint::Request::Suspended,
                                                    std::memory_order_acq_rel))
            MHD_resume_connection(connection);  // answered meanwhile: the answer goes out once resumed
        return MHD_YES;
    }

    // The headers are read, no byte of the body yet.
    static MHD_Result Begin(HttpEndpoint& endpoint, MHD_Connection* connection, const char* url,
                            const char* method, HttpEndpoint::Request& request) {
        request.HeadersChecked = true;
        request.Peer = PeerOf(connection);
        if (std::strcmp(method, "POST") != 0 || std::strcmp(url, "/") != 0)
            return Answer(connection, MHD_HTTP_NOT_FOUND, {}, false);
        const auto refuse = [&](unsigned status, const std::string& why) {
            endpoint._log.Error("message from " + request.Peer + " refused with " + std::to_string(status) +
                                ": " + why);
            return Answer(connection, status, {}, true);
        };
        const auto header = [&](const char* name) {
            const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
            return std::string(value ? value : "");
        };
        // The size limit and the reserve below rely on a length known in advance, which a transfer
        // encoding does not give.
        if (!header("Transfer-Encoding").empty()) return refuse(411, "the body has no declared length");
        const std::string encoding = header("Content-Encoding");
        if (!encoding.empty() && encoding != "identity")
            return refuse(415, "the body has a content encoding");
        const std::string length = header("Content-Length");
        std::size_t declared = 0;
        // The whole value must be a number that fits: "12" passes, while "+12", "12a" and an
        // overflowing number are refused.
        const auto [end, fault] = std::from_chars(length.data(), length.data() + length.size(), declared);
        if (length.empty() || fault != std::errc() || end != length.data() + length.size())
            return refuse(411, "the body has no declared length");
        if (declared > endpoint._handler.Limits().MaxBodyBytes)
            return refuse(413, "the body is larger than the limit");
        // Reserved only after the limit check, so a huge declared length allocates nothing.
        request.Body.reserve(declared);
        return MHD_YES;
    }
};

// A count of 0 means it is chosen here: 8 processors give 64 workers and 8 event threads, 32 give
// 128 and 16. An unknown processor count is reported as 0 and still gives 64 and 1.
HttpEndpoint::HttpEndpoint(MessageHandler& handler, ServerLog& log, HttpSettings settings)
    : _handler(handler), _log(log), _settings(std::move(settings)) {
    // A worker may wait on the network while a sign-in is checked, so there are more workers than
    // processors.
    if (_settings.Workers == 0) _settings.Workers = std::max(64u, 4 * std::thread::hardware_concurrency());
    if (_settings.EventThreads == 0)
        _settings.EventThreads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
}

HttpEndpoint::~HttpEndpoint() {
    Stop();
}

bool HttpEndpoint::Bind(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) {
        _log.Error("cannot listen on " + host + ": not an address of this machine");
        return false;
    }
    sockaddr_storage address{};
    // The first address found is used, copied out because freeaddrinfo releases the list.
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    const bool v6 = found->ai_family == AF_INET6;
    freeaddrinfo(found);

    const bool tls = !_settings.TlsCertificatePem.empty() && !_settings.TlsKeyPem.empty();
    unsigned flags =
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG | MHD_USE_TURBO;
    if (v6) flags |= MHD_USE_IPv6;
    if (tls) flags |= MHD_USE_TLS;
    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_SOCK_ADDR, 0, &address},
        // Messages run on these threads unless they may wait on the network. Each thread serves its
        // connections one message after another, so an answer whose commit is done waits behind the
        // messages its thread is running: with a thread per processor, few connections share one.
        {MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(_settings.EventThreads), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, _settings.KeepAliveSeconds, nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, _settings.MaxConnections, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, _settings.MaxConnectionsPerAddress, nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, 4096, nullptr},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&EndpointCallbacks::Started), this},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&EndpointCallbacks::Completed), this},
    };
    if (tls) {
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, _settings.TlsCertificatePem.data()});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, _settings.TlsKeyPem.data()});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});

    {
        // Reset here so that the endpoint can be bound again after a Stop.
        const std::lock_guard lock(_mutex);
        _stopping = false;
        _stopped = false;
    }
    // Without workers nothing takes from _queue, so a handler whose MayWait is false here must not
    // begin to return true later.
    if (_handler.MayWait())
        for (std::size_t i = 0; i < _settings.Workers; ++i) _workers.emplace_back([this] { Work(); });
    // The logger goes first: libmicrohttpd logs what the options before it say with its own logger.
    _daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &EndpointCallbacks::Access, this,
                               MHD_OPTION_EXTERNAL_LOGGER, &EndpointCallbacks::Logged, this, MHD_OPTION_ARRAY,
                               options.data(), MHD_OPTION_END);
    if (_daemon == nullptr) {
        _log.Error("cannot listen on " + host + ":" + std::to_string(port) +
                   (tls ? " (is the certificate and key a pair in PEM form?)" : ""));
        // The workers are already running, so Stop has to end and join them.
        Stop();
        return false;
    }
    // For port 0 the system picks one, so the real port is read back from the daemon.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(_daemon, MHD_DAEMON_INFO_BIND_PORT);
    _port = info ? info->port : port;
    return true;
}

void HttpEndpoint::Work() {
    for (;;) {
        Request* request = nullptr;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
            if (_queue.empty()) return;  // stopping, and nothing is left to answer
            request = _queue.front();
            _queue.pop_front();
        }
        Run(*request);
    }
}

// The callback may run before Handle returns or later on another thread, and must run once per
// message, or _outstanding never gets back to 0. It holds the request by reference, which works
// because the request is not completed before it is answered.
void HttpEndpoint::Run(Request& request) {
    _handler.Handle(request.Body, request.Peer, [this, &request](HandledMessage handled) {
        request.Handled = std::move(handled);
        request.Done = true;
        MHD_Connection* connection = request.Connection;
        // The request may be gone once the connection runs again, so it is not touched after this.
        if (request.State.exchange(Request::Answered, std::memory_order_acq_rel) == Request::Suspended)
            MHD_resume_connection(connection);
        // Counted down after the resume, so the daemon is still there when the connection needs
        // it. Notifying under the lock keeps Stop from going on while _answered is in use.
        const std::lock_guard lock(_mutex);
        if (--_outstanding == 0) _answered.notify_all();
    });
}

// Blocks until Stop is through; returns at once when Bind failed or was not called.
void HttpEndpoint::Listen() {
    std::unique_lock lock(_mutex);
    _stoppedChanged.wait(lock, [&] { return _stopped || _daemon == nullptr; });
}

// The order matters: refuse new messages, let the workers empty the queue, wait for answers still
// due from other threads, then stop the daemon. A second call finds nothing left to do, so the
// destructor may follow an explicit Stop.
void HttpEndpoint::Stop() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // Workers take every queued request first, and every answer is given, so no connection stays
    // suspended.
    for (auto& worker : _workers) worker.join();
    _workers.clear();
    {
        std::unique_lock lock(_mutex);
        _answered.wait(lock, [&] { return _outstanding == 0; });
    }
    if (_daemon) MHD_stop_daemon(_daemon);
    _daemon = nullptr;
    {
        // Set under the lock, so Listen cannot miss the change between its test and its wait.
        const std::lock_guard lock(_mutex);
        _stopped = true;
    }
    _stoppedChanged.notify_all();
}

}  // namespace Maivor::Server
