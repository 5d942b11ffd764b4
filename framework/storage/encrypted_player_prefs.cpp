#include "framework/storage/encrypted_player_prefs.h"

#include "engine/runtime/log.h"
#include "framework/storage/prefs_obfuscation.h"

namespace Denovra::Utility {

namespace {
struct OpenStore {
    std::unique_ptr<Engine::PrefsStore> Store;
    std::unique_ptr<PrefsObfuscation> Obfuscation;
};

OpenStore& Current() {
    static OpenStore store;
    return store;
}

std::string Quoted(std::string_view key) {
    return std::string(1, '"').append(key).append(1, '"');
}
}  // namespace

Base::Result<void> EncryptedPlayerPrefs::Open(const std::filesystem::path& folder,
                                              const StorageSettings& settings) {
    // Closing comes before the checks, so a failed Open leaves no store open, even when one was
    // open before.
    Close();
    // Checked before the folder is touched: with a pass phrase that is refused, no store is opened
    // at all.
    if (Base::Result<void> checked = CheckPassPhrase(settings.PassPhrase); !checked)
        return Base::Fail("EncryptedPlayerPrefs cannot open: " + checked.Error());
    Base::Result<std::unique_ptr<Engine::PrefsStore>> store = Engine::PrefsStore::Open(folder);
    if (!store) return Base::Fail("EncryptedPlayerPrefs cannot open: " + store.Error());
    Current().Store = std::move(*store);
    Current().Obfuscation = std::make_unique<PrefsObfuscation>(settings.PassPhrase);
    return Base::Success();
}

Base::Result<void> EncryptedPlayerPrefs::OpenInMemoryCopy(const std::filesystem::path& folder,
                                                          const StorageSettings& settings) {
    Close();
    if (Base::Result<void> checked = CheckPassPhrase(settings.PassPhrase); !checked)
        return Base::Fail("EncryptedPlayerPrefs cannot open: " + checked.Error());
    std::unique_ptr<Engine::PrefsStore> store = Engine::PrefsStore::OpenInMemoryCopy(folder);
    // This opener reports failure as a null pointer and not as a Result, so the message can carry
    // no cause.
    if (!store) return Base::Fail("EncryptedPlayerPrefs cannot open a store in memory");
    Current().Store = std::move(store);
    Current().Obfuscation = std::make_unique<PrefsObfuscation>(settings.PassPhrase);
    return Base::Success();
}

void EncryptedPlayerPrefs::Close() {
    Current().Store.reset();
    Current().Obfuscation.reset();
}

bool EncryptedPlayerPrefs::IsOpen() {
    return Current().Store != nullptr;
}

std::filesystem::path EncryptedPlayerPrefs::Path() {
    return IsOpen() ? Current().Store->Path() : std::filesystem::path();
}

// Logs and also returns the text, so a caller can hand it straight to Base::Fail and no refusal
// goes unlogged.
std::string EncryptedPlayerPrefs::NotOpened() {
    Engine::Log::Error(NotOpenError);
    return std::string(NotOpenError);
}

Base::Result<std::optional<std::string>> EncryptedPlayerPrefs::ReadText(std::string_view key) {
    if (!IsOpen()) return Base::Fail(NotOpened());
    Base::Result<std::optional<std::string>> stored = Current().Store->GetString(key);
    // The store answered and has no entry: the ordinary empty case, with nothing logged or set
    // aside.
    if (stored && !*stored) return std::optional<std::string>();
    Base::Result<std::string> text =
        stored ? Current().Obfuscation->Reveal(key, **stored) : Base::Fail(stored.Error());
    if (text) return std::optional<std::string>(std::move(*text));

    // The entry leaves the entries but its bytes are kept aside: an entry written with another pass phrase
    // (a build or a settings file that does not match the data) can still be recovered by support.
    Engine::Log::Error("EncryptedPlayerPrefs: the entry " + Quoted(key) +
                       " could not be loaded and was set aside: " + text.Error());
    // Deleting is only the fallback when setting aside fails, because it gives up the stored
    // bytes. If that fails too, the fault is logged and the read still ends as empty.
    if (Base::Result<void> setAside = Current().Store->SetAside(key); !setAside) {
        Engine::Log::Error("EncryptedPlayerPrefs: the entry " + Quoted(key) +
                           " could not be set aside: " + setAside.Error());
        if (Base::Result<void> deleted = Current().Store->DeleteKey(key); !deleted)
            Engine::Log::Error("EncryptedPlayerPrefs: the entry " + Quoted(key) +
                               " could not be deleted: " + deleted.Error());
    }
    return std::optional<std::string>();
}

Base::Result<void> EncryptedPlayerPrefs::RestoreSetAside(std::string_view key) {
    if (!IsOpen()) return Base::Fail(NotOpened());
    const Base::Result<std::optional<std::string>> stored = Current().Store->GetSetAside(key);
    if (!stored) return Base::Fail(stored.Error());
    if (!*stored) return Base::Fail("there is no entry set aside under " + Quoted(key));
    // A trial only: the revealed text is thrown away.
    if (Base::Result<std::string> text = Current().Obfuscation->Reveal(key, **stored); !text)
        return Base::Fail("the entry set aside under " + Quoted(key) +
                          " does not load with this pass phrase either: " + text.Error());
    return Current().Store->SetString(key, **stored);
}

bool EncryptedPlayerPrefs::HasKey(std::string_view key) {
    if (!IsOpen()) {
        NotOpened();
        return false;
    }
    Base::Result<bool> has = Current().Store->HasKey(key);
    // A bool cannot carry the store's error, so it goes to the log here, and callers see the key
    // as missing.
    if (!has) {
        Engine::Log::Error("EncryptedPlayerPrefs: " + has.Error());
        return false;
    }
    return *has;
}

Base::Result<void> EncryptedPlayerPrefs::DeleteKey(std::string_view key) {
    if (!IsOpen()) return Base::Fail(NotOpened());
    return Current().Store->DeleteKey(key);
}

Base::Result<void> EncryptedPlayerPrefs::SetAside(std::string_view key) {
    if (!IsOpen()) return Base::Fail(NotOpened());
    return Current().Store->SetAside(key);
}

Base::Result<void> EncryptedPlayerPrefs::DeleteAll() {
    if (!IsOpen()) return Base::Fail(NotOpened());
    return Current().Store->DeleteAll();
}

Base::Result<std::optional<std::string>> EncryptedPlayerPrefs::LoadText(std::string_view key) {
    if (!IsOpen()) return Base::Fail(NotOpened());
    Base::Result<std::optional<std::string>> stored = Current().Store->GetString(key);
    // Covers two cases with one return: the store's error, and a success without a value when
    // there is no entry.
    if (!stored || !*stored) return stored;
    Base::Result<std::string> text = Current().Obfuscation->Reveal(key, **stored);
    if (!text) return Base::Fail("the entry " + Quoted(key) + " cannot be loaded: " + text.Error());
    return std::optional<std::string>(std::move(*text));
}

Base::Result<void> EncryptedPlayerPrefs::SaveText(std::string_view key, std::string_view json) {
    if (!IsOpen()) return Base::Fail(NotOpened());
    return Current().Store->SetString(key, Current().Obfuscation->Obfuscate(key, json));
}

Base::Result<std::vector<std::string>> EncryptedPlayerPrefs::Keys() {
    if (!IsOpen()) return Base::Fail(NotOpened());
    return Current().Store->Keys();
}

}  // namespace Denovra::Utility
