#pragma once
// The HTTP side of the server: POST "/" with a message body. An event loop (libmicrohttpd on epoll)
// holds every connection, so slow and idle connections cost a socket and a little memory but no
// thread. A complete body runs on the event thread that read it, as a message never waits for the disk
// (a message that writes is answered from the commit once its changes are durable); only when the
// handler may wait on the network (platform sign-in checks) do bodies go to a pool of workers.
//
// Bodies are bounded before they are read: a declared length above the limit gets 413 and the
// connection is closed; bodies without a declared length and bodies with a content encoding are
// refused (the message is compressed already, and an encoded body could inflate past every limit).
// Whatever the content type, the body is read as bytes. A request must be whole within its deadline;
// an idle kept-alive connection is closed after a short time; each address may hold only so many
// connections at once. With a certificate and key the endpoint speaks HTTPS only.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/message_handler.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace Maivor::Server {

struct HttpSettings {
    // threads of the event loop, which also run the messages; 0: one per processor, at most 16
    std::size_t EventThreads = 0;
    // threads that run messages when the handler may wait on the network; 0: 64, or 4 per processor
    std::size_t Workers = 0;
    unsigned RequestDeadlineSeconds = 10;    // from the first byte of a request to its whole body
    unsigned KeepAliveSeconds = 5;           // an idle connection is closed after this
    unsigned MaxConnections = 20'000;        // all connections at once
    unsigned MaxConnectionsPerAddress = 64;  // connections of one address at once
    std::string TlsCertificatePem;           // both set: HTTPS
    std::string TlsKeyPem;
};

class HttpEndpoint {
  public:
    HttpEndpoint(MessageHandler& handler, ServerLog& log, HttpSettings settings);
    ~HttpEndpoint();
    HttpEndpoint(const HttpEndpoint&) = delete;
    HttpEndpoint& operator=(const HttpEndpoint&) = delete;

    // Binds host:port (port 0: any free port) and starts serving. False, with the reason logged, when
    // it cannot.
    bool Bind(const std::string& host, int port);
    int Port() const { return _port; }
    // Blocks until Stop; call Bind first.
    void Listen();
    void Stop();

  private:
    friend struct EndpointCallbacks;
    struct Request;
    void Work();
    void Run(Request& request);

    MessageHandler& _handler;
    ServerLog& _log;
    HttpSettings _settings;
    MHD_Daemon* _daemon = nullptr;
    int _port = 0;

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Request*> _queue;
    std::size_t _outstanding = 0;  // requests queued or waiting for their answer
    std::condition_variable _answered;
    bool _stopping = false;
    std::vector<std::thread> _workers;
    bool _stopped = false;
    std::condition_variable _stoppedChanged;
};

}  // namespace Maivor::Server
