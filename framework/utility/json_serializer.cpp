/*
 * Routes JSON error lines to one sink shared by the program, or to standard error while none is
 * set.
 */
#include "framework/utility/json_serializer.h"

#include <cstdio>

namespace Denovra::Utility {

namespace {
JsonSerializer::ErrorSink& Sink() {
    // Built on first use, so errors raised during static initialisation find it ready.
    static JsonSerializer::ErrorSink sink;
    return sink;
}
}  // namespace

JsonSerializer& JsonSerializer::Instance() {
    static JsonSerializer instance;
    return instance;
}

void JsonSerializer::SetErrorSink(ErrorSink sink) {
    Sink() = std::move(sink);
}

void JsonSerializer::JsonErrorHandler(std::string_view errorText) {
    std::string line(ErrorPrefix);
    line += errorText;
    if (Sink()) {
        Sink()(line);
    } else {
        std::fprintf(stderr, "Error: %s\n", line.c_str());
    }
}

}  // namespace Denovra::Utility
