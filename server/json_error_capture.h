#pragma once
// Collects the JSON reader's faults of one thread while alive, so the server can refuse a message whose
// text had any fault, whatever other threads are reading at the same time.
#include <string>
#include <string_view>
#include <vector>

namespace Maivor::Server {

class JsonErrorCapture {
  public:
    JsonErrorCapture();
    ~JsonErrorCapture();
    JsonErrorCapture(const JsonErrorCapture&) = delete;
    JsonErrorCapture& operator=(const JsonErrorCapture&) = delete;

    const std::vector<std::string>& Errors() const { return _errors; }

    // Routes the JSON reader's error hook through the captures; once per process, before any reading.
    static void Install();

  private:
    std::vector<std::string> _errors;
    JsonErrorCapture* _outer;
};

}  // namespace Maivor::Server
