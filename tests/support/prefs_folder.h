#pragma once
// A temporary data folder with EncryptedPlayerPrefs open on it, removed with everything in it afterwards.
#include <filesystem>
#include <stdexcept>

#include "framework/storage/encrypted_player_prefs.h"
#include "tests/support/temp_folder.h"

namespace StorageTesting {

// A pass phrase of the required form, for tests only.
inline const Denovra::Utility::StorageSettings TestSettings{"Test-Pass-Phrase_0123456789abc"};

class PrefsFolder {
  public:
    PrefsFolder() { Open(); }
    // Closed before the folder goes.
    ~PrefsFolder() { Denovra::Utility::EncryptedPlayerPrefs::Close(); }
    PrefsFolder(const PrefsFolder&) = delete;
    PrefsFolder& operator=(const PrefsFolder&) = delete;

    void Open(const Denovra::Utility::StorageSettings& settings = TestSettings) {
        const Base::Result<void> opened = Denovra::Utility::EncryptedPlayerPrefs::Open(Folder(), settings);
        if (!opened) throw std::runtime_error(opened.Error());
    }
    const std::filesystem::path& Folder() const { return _folder.Path(); }

  private:
    TestSupport::TempFolder _folder{"storage"};
};

}  // namespace StorageTesting
