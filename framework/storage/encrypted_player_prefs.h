#pragma once
// The one place where the game keeps data on the device between runs: values as their JSON text form
// (json_serializer.h), obfuscated with the pass phrase (prefs_obfuscation.h), in the engine's stored
// preferences (engine/runtime/prefs_store.h) in the data folder.
//
// Open it once at start-up (tests: on a temporary folder); every operation before Open, or after Close,
// fails with NotOpenError and logs it. Each call writes through at once; nothing is cached here.
//
// Reading follows one rule. An entry that cannot be loaded (the store reports an error, or the text does
// not reveal with this pass phrase) is deleted from the entries, logged as an error and read as empty; its
// stored bytes are kept aside in the store's file (PrefsStore::SetAside) for support. An entry that loads
// but whose JSON cannot be read as T: for records, texts and lists the JSON layer logs the fault and the
// value is none; for by-value types (numbers, booleans, dates, time spans) the fault reaches the caller as
// the error of the Result and the entry stays. A store that is not open is an error of the Result too.
//
// Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/result.h"
#include "engine/runtime/prefs_store.h"
#include "framework/storage/storage_settings.h"
#include "framework/utility/json_serializer.h"

namespace Denovra::Utility {

// What GetObject gives for T: T itself for by-value types (their empty value is 0, false, ...), else an
// optional T (none is the empty value).
template <class T>
using PrefsValue = std::conditional_t<JsonIsValueType<T>(), T, std::optional<T>>;

class EncryptedPlayerPrefs {
  public:
    static constexpr std::string_view NotOpenError =
        "EncryptedPlayerPrefs is not open (call EncryptedPlayerPrefs::Open first)";

    // Opens the store in `folder` (created when missing); a store already open is closed first.
    static Base::Result<void> Open(const std::filesystem::path& folder, const StorageSettings& settings);
    // Opens a store in memory that starts with the readable entries of the store in `folder` and leaves its
    // file untouched: for a data folder that cannot be written, so the game still starts with what the
    // player has. Nothing written afterwards survives the run; Path() is empty.
    static Base::Result<void> OpenInMemoryCopy(const std::filesystem::path& folder,
                                               const StorageSettings& settings);
    // Puts the entry last set aside under `key` back in its place, when it loads with this pass phrase (an
    // entry set aside by a run with another pass phrase); says why not otherwise. For support tools.
    static Base::Result<void> RestoreSetAside(std::string_view key);
    static void Close();
    static bool IsOpen();
    // The database file of the open store; empty when none is open.
    static std::filesystem::path Path();

    template <class T>
    static Base::Result<void> SetObject(std::string_view key, const T& value) {
        return SaveText(key, JsonSerializer::Instance().SerializeText(value));
    }

    // The stored value, the empty value when there is no entry, or the error: the stored JSON cannot be
    // read as a by-value T, or the store is not open.
    template <class T>
    static Base::Result<PrefsValue<T>> GetObject(std::string_view key) {
        const Base::Result<std::optional<std::string>> text = ReadText(key);
        if (!text) return Base::Fail(text.Error());
        if (!*text || (*text)->empty()) return EmptyValue<T>();
        Base::Result<std::optional<T>> read = JsonSerializer::Instance().DeserializeText<T>(**text);
        if (!read) return Base::Fail(read.Error());
        if constexpr (JsonIsValueType<T>())
            return *read ? std::move(**read) : T{};
        else
            return std::move(*read);
    }

    // `defaultValue` when the key has no entry; otherwise the same as GetObject(key). An entry that
    // exists but cannot be loaded gives the empty value, not the default, and is gone afterwards.
    template <class T>
    static Base::Result<PrefsValue<T>> GetObject(std::string_view key, const T& defaultValue) {
        if (!IsOpen()) return Base::Fail(NotOpened());
        if (!HasKey(key)) return PrefsValue<T>(defaultValue);
        return GetObject<T>(key);
    }

    // For callers that need no error: GetObject(key), or the empty value when that read fails.
    template <class T>
    static PrefsValue<T> GetObjectOrEmpty(std::string_view key) {
        return EmptyOnError<T>(GetObject<T>(key));
    }

    // GetObject(key, defaultValue), or the empty value when that read fails. A failed read never gives
    // the default: the default stands only for an entry that is missing.
    template <class T>
    static PrefsValue<T> GetObjectOrEmpty(std::string_view key, const T& defaultValue) {
        return EmptyOnError<T>(GetObject<T>(key, defaultValue));
    }

    // The stored list, or a new empty list (not stored) when there is none or it reads as none.
    template <class T>
    static std::vector<T> GetOrCreateList(std::string_view key) {
        if (!HasKey(key)) return {};
        std::optional<std::vector<T>> list = GetObjectOrEmpty<std::vector<T>>(key);
        return list ? std::move(*list) : std::vector<T>{};
    }

    // False also when the store cannot answer (the fault is logged).
    static bool HasKey(std::string_view key);
    static Base::Result<void> DeleteKey(std::string_view key);
    // Moves the entry of `key` to the entries set aside (for support; RestoreSetAside puts it back).
    static Base::Result<void> SetAside(std::string_view key);
    // Removes every entry of every owner.
    static Base::Result<void> DeleteAll();

    // For support tools. The JSON text under `key` as stored, or none when there is no entry; an entry
    // that cannot be loaded is an error here and is left in place.
    static Base::Result<std::optional<std::string>> LoadText(std::string_view key);
    // Stores JSON text as given; the caller makes sure it is JSON.
    static Base::Result<void> SaveText(std::string_view key, std::string_view json);
    // Every key, in byte order.
    static Base::Result<std::vector<std::string>> Keys();

  private:
    template <class T>
    static PrefsValue<T> EmptyValue() {
        return PrefsValue<T>{};
    }
    template <class T>
    static PrefsValue<T> EmptyOnError(Base::Result<PrefsValue<T>>&& read) {
        return read ? std::move(*read) : EmptyValue<T>();
    }
    // Steps 1 and 2 of reading: the text under `key`, none when there is no entry or it could not be
    // loaded (then it is deleted). Fails only when the facade is not open.
    static Base::Result<std::optional<std::string>> ReadText(std::string_view key);
    static std::string NotOpened();
};

}  // namespace Denovra::Utility
