#pragma once
// A fresh, empty folder of its own under the system's temporary folder, removed with everything in it when
// the object goes. Each one gets a new name (mkdtemp), so tests running at the same time never share one.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace TestSupport {

class TempFolder {
  public:
    explicit TempFolder(const std::string& name = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("maivor-" + name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder from " + pattern);
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace TestSupport
