#pragma once
// The HTTP side of the server: POST "/" with a message body, answered by the message handler on a pool
// of threads. Bodies are bounded before they are read: a declared length above the limit gets 413 and
// the connection is closed; bodies without a declared length and bodies with a content encoding are
// refused (the message is compressed already, and an encoded body could inflate past every limit).
#include <cstddef>
#include <memory>
#include <string>

#include "server/message_handler.h"

namespace httplib {
class Server;
}

namespace Maivor::Server {

class HttpEndpoint {
  public:
    HttpEndpoint(MessageHandler& handler, ServerLog& log, std::size_t threads);
    ~HttpEndpoint();

    // Binds host:port (port 0: any free port). False, with the reason logged, when it cannot.
    bool Bind(const std::string& host, int port);
    int Port() const { return _port; }
    // Serves until Stop; call Bind first.
    void Listen();
    void Stop();

  private:
    MessageHandler& _handler;
    ServerLog& _log;
    std::unique_ptr<httplib::Server> _server;
    int _port = 0;
};

}  // namespace Maivor::Server
