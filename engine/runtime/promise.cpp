/*
 * Turns message texts into exception pointers, and reads an error's text by rethrowing it.
 */
#include "engine/runtime/promise.h"

#include <stdexcept>

namespace Engine {

PromiseError MakePromiseError(std::string_view message) {
    return std::make_exception_ptr(std::runtime_error(std::string(message)));
}

std::string PromiseErrorMessage(const PromiseError& error) {
    // Null gives an empty text here, because std::rethrow_exception requires a non-null pointer.
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace Engine
