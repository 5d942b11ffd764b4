#pragma once
// A fresh folder under the system's temporary folder, removed again at the end of the test.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace AppTest {

class TempFolder {
  public:
    explicit TempFolder(const std::string& name)
        : _path(std::filesystem::temp_directory_path() /
                ("maivor_app_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

}  // namespace AppTest
