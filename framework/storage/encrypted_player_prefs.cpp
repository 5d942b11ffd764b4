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

Engine::PrefsStatus EncryptedPlayerPrefs::Open(const std::filesystem::path& folder,
                                               const StorageSettings& settings) {
    Close();
    if (std::string problem = PassPhraseProblem(settings.PassPhrase); !problem.empty())
        return {"EncryptedPlayerPrefs cannot open: " + problem};
    std::string error;
    std::unique_ptr<Engine::PrefsStore> store = Engine::PrefsStore::Open(folder, error);
    if (!store) return {"EncryptedPlayerPrefs cannot open: " + error};
    Current().Store = std::move(store);
    Current().Obfuscation = std::make_unique<PrefsObfuscation>(settings.PassPhrase);
    return {};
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

std::string EncryptedPlayerPrefs::NotOpened() {
    Engine::Log::Error(NotOpenError);
    return std::string(NotOpenError);
}

std::optional<std::string> EncryptedPlayerPrefs::ReadText(std::string_view key, std::string& failure) {
    if (!IsOpen()) {
        failure = NotOpened();
        return std::nullopt;
    }
    Engine::PrefsResult<std::optional<std::string>> stored = Current().Store->GetString(key);
    std::string reason;
    std::optional<std::string> text;
    if (!stored.Ok())
        reason = stored.Error;
    else if (!stored.Value)
        return std::nullopt;
    else
        text = Current().Obfuscation->Reveal(key, *stored.Value, reason);
    if (text) return text;

    Engine::Log::Error("EncryptedPlayerPrefs: the entry " + Quoted(key) +
                       " could not be loaded and was deleted: " + reason);
    if (Engine::PrefsStatus deleted = Current().Store->DeleteKey(key); !deleted.Ok())
        Engine::Log::Error("EncryptedPlayerPrefs: the entry " + Quoted(key) +
                           " could not be deleted: " + deleted.Error);
    return std::nullopt;
}

bool EncryptedPlayerPrefs::HasKey(std::string_view key) {
    if (!IsOpen()) {
        NotOpened();
        return false;
    }
    Engine::PrefsResult<bool> has = Current().Store->HasKey(key);
    if (!has.Ok()) {
        Engine::Log::Error("EncryptedPlayerPrefs: " + has.Error);
        return false;
    }
    return has.Value;
}

Engine::PrefsStatus EncryptedPlayerPrefs::DeleteKey(std::string_view key) {
    if (!IsOpen()) return {NotOpened()};
    return Current().Store->DeleteKey(key);
}

Engine::PrefsStatus EncryptedPlayerPrefs::DeleteAll() {
    if (!IsOpen()) return {NotOpened()};
    return Current().Store->DeleteAll();
}

Engine::PrefsResult<std::optional<std::string>> EncryptedPlayerPrefs::LoadText(std::string_view key) {
    if (!IsOpen()) return {{}, NotOpened()};
    Engine::PrefsResult<std::optional<std::string>> stored = Current().Store->GetString(key);
    if (!stored.Ok() || !stored.Value) return stored;
    std::string reason;
    std::optional<std::string> text = Current().Obfuscation->Reveal(key, *stored.Value, reason);
    if (!text) return {{}, "the entry " + Quoted(key) + " cannot be loaded: " + reason};
    return {std::move(text), {}};
}

Engine::PrefsStatus EncryptedPlayerPrefs::SaveText(std::string_view key, std::string_view json) {
    if (!IsOpen()) return {NotOpened()};
    return Current().Store->SetString(key, Current().Obfuscation->Obfuscate(key, json));
}

Engine::PrefsResult<std::vector<std::string>> EncryptedPlayerPrefs::Keys() {
    if (!IsOpen()) return {{}, NotOpened()};
    return Current().Store->Keys();
}

}  // namespace Denovra::Utility
