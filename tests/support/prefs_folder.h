#pragma once
// A temporary data folder with EncryptedPlayerPrefs open on it, removed with everything in it afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/storage/encrypted_player_prefs.h"

namespace StorageTesting {

// A pass phrase of the required form, for tests only.
inline const Denovra::Utility::StorageSettings TestSettings{"Test-Pass-Phrase_0123456789abc"};

class PrefsFolder {
  public:
    PrefsFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "maivor-storage-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
        _folder = pattern;
        Open();
    }
    ~PrefsFolder() {
        Denovra::Utility::EncryptedPlayerPrefs::Close();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    PrefsFolder(const PrefsFolder&) = delete;
    PrefsFolder& operator=(const PrefsFolder&) = delete;

    void Open(const Denovra::Utility::StorageSettings& settings = TestSettings) {
        const Base::Result<void> opened = Denovra::Utility::EncryptedPlayerPrefs::Open(_folder, settings);
        if (!opened) throw std::runtime_error(opened.Error());
    }
    const std::filesystem::path& Folder() const { return _folder; }

  private:
    std::filesystem::path _folder;
};

}  // namespace StorageTesting
