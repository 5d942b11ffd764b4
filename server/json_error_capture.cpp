/*
 * One process-wide sink hands each reader fault to the innermost live capture of the thread that
 * raised it, or to stderr when there is none.
 */
#include "server/json_error_capture.h"

#include <cstdio>
#include <mutex>

#include "framework/utility/json_serializer.h"

namespace Maivor::Server {

namespace {
thread_local JsonErrorCapture* t_capture = nullptr;
}

JsonErrorCapture::JsonErrorCapture() : _outer(t_capture) {
    t_capture = this;
}

JsonErrorCapture::~JsonErrorCapture() {
    // Captures nest, so they must end in reverse order on their own thread.
    t_capture = _outer;
}

void JsonErrorCapture::Install() {
    static std::once_flag once;
    std::call_once(once, [] {
        Denovra::Utility::JsonSerializer::SetErrorSink([](std::string_view line) {
            if (t_capture != nullptr) {
                if (t_capture->_count++ == 0) t_capture->_first = line;
            } else {
                std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(line.size()), line.data());
            }
        });
    });
}

}  // namespace Maivor::Server
