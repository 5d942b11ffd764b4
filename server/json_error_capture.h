#pragma once
// Collects the JSON reader's faults of one thread while alive, so the server can refuse a message whose
// text had any fault, whatever other threads are reading at the same time. Only the first fault's text
// is kept (it is the one the refusal names); the others are counted, so a message with thousands of
// faults costs no more memory than one with a single fault.
#include <cstddef>
#include <string>

namespace Maivor::Server {

class JsonErrorCapture {
  public:
    JsonErrorCapture();
    ~JsonErrorCapture();
    JsonErrorCapture(const JsonErrorCapture&) = delete;
    JsonErrorCapture& operator=(const JsonErrorCapture&) = delete;

    bool Failed() const { return _count > 0; }
    const std::string& FirstError() const { return _first; }
    std::size_t ErrorCount() const { return _count; }

    // Routes the JSON reader's error hook through the captures; once per process, before any reading.
    static void Install();

  private:
    std::string _first;
    std::size_t _count = 0;
    JsonErrorCapture* _outer;
};

}  // namespace Maivor::Server
