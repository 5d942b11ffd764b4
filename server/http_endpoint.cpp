#include "server/http_endpoint.h"

#include <httplib.h>

#include <charconv>

namespace Maivor::Server {

namespace {
void Refuse(httplib::Response& response, int status) {
    response.status = status;
    response.set_header("Connection", "close");
}
}  // namespace

HttpEndpoint::HttpEndpoint(MessageHandler& handler, ServerLog& log, std::size_t threads)
    : _handler(handler), _log(log), _server(std::make_unique<httplib::Server>()) {
    const std::size_t poolSize = threads == 0 ? 1 : threads;
    _server->new_task_queue = [poolSize] { return new httplib::ThreadPool(poolSize); };
    _server->set_payload_max_length(handler.Limits().MaxBodyBytes);
    _server->set_read_timeout(10, 0);
    _server->set_write_timeout(10, 0);
    _server->set_keep_alive_max_count(100);
    // Headers and body go out in separate writes; without this each answer waits for a delayed ACK.
    _server->set_tcp_nodelay(true);

    // Runs before any byte of the body is read.
    _server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (request.method != "POST") return httplib::Server::HandlerResponse::Unhandled;
        const auto refuse = [&](int status, const std::string& why) {
            _log.Error("message from " + request.remote_addr + " refused with " + std::to_string(status) +
                       ": " + why);
            Refuse(response, status);
            return httplib::Server::HandlerResponse::Handled;
        };
        if (request.has_header("Transfer-Encoding")) return refuse(411, "the body has no declared length");
        const std::string encoding = request.get_header_value("Content-Encoding");
        if (!encoding.empty() && encoding != "identity")
            return refuse(415, "the body has a content encoding");
        // Multipart bodies are split into parts by the HTTP layer before any handler sees their bytes.
        if (request.is_multipart_form_data()) return refuse(415, "the body is multipart form data");
        const std::string length = request.get_header_value("Content-Length");
        std::size_t declared = 0;
        const auto [end, fault] = std::from_chars(length.data(), length.data() + length.size(), declared);
        if (length.empty() || fault != std::errc() || end != length.data() + length.size())
            return refuse(411, "the body has no declared length");
        if (declared > _handler.Limits().MaxBodyBytes)
            return refuse(413, "the body is larger than the limit");
        return httplib::Server::HandlerResponse::Unhandled;
    });

    // The body is taken as bytes whatever its content type says: the HTTP layer's own form reading would
    // cap form-encoded bodies far below the server's limit.
    _server->Post("/", [this](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
        std::string body;
        const std::size_t limit = _handler.Limits().MaxBodyBytes;
        if (!reader([&body, limit](const char* data, std::size_t length) {
                body.append(data, length);
                return body.size() <= limit;
            })) {
            Refuse(response, 400);
            return;
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
        HandledMessage handled = _handler.Handle(std::span(bytes, body.size()), request.remote_addr);
        if (handled.Status != 200) {
            response.status = handled.Status;
            return;
        }
        response.status = 200;
        response.set_content(std::string(handled.Body.begin(), handled.Body.end()),
                             "application/octet-stream");
    });
}

HttpEndpoint::~HttpEndpoint() = default;

bool HttpEndpoint::Bind(const std::string& host, int port) {
    if (port == 0) {
        _port = _server->bind_to_any_port(host);
        if (_port <= 0) {
            _log.Error("cannot listen on " + host + ": no free port");
            return false;
        }
        return true;
    }
    if (!_server->bind_to_port(host, port)) {
        _log.Error("cannot listen on " + host + ":" + std::to_string(port));
        return false;
    }
    _port = port;
    return true;
}

void HttpEndpoint::Listen() {
    _server->listen_after_bind();
}

void HttpEndpoint::Stop() {
    _server->stop();
}

}  // namespace Maivor::Server
