#include "framework/social/device_info.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "engine/runtime/broken_name.h"
#include "engine/runtime/log.h"
#include "framework/storage/encrypted_player_prefs.h"
#include "shared/rpc_call.h"

namespace Denovra::Utility {

namespace {

std::optional<std::string>& IdOverride() {
    static std::optional<std::string> id;
    return id;
}

std::string& Graphics() {
    static std::string text = "unknown graphics";
    return text;
}

bool IsUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// The stored id file holds one line; anything longer is not ours and is not read whole.
constexpr std::size_t MaxIdFileBytes = 4096;

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

struct StoredId {
    bool Exists = false;  // there is something under the file's name
    bool Blank = true;    // it holds nothing but white space (a file cut short, or never written)
    std::optional<std::string> Id;
};

// The id in the file, with the white space an editor or another system may have put around it.
StoredId ReadId(const std::filesystem::path& file) {
    StoredId stored;
    std::error_code error;
    stored.Exists =
        std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found;
    if (!stored.Exists) return stored;
    std::ifstream in(file, std::ios::binary);
    if (!std::filesystem::is_regular_file(file, error) || !in) {
        stored.Blank = false;
        return stored;
    }
    std::string text(MaxIdFileBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.back())) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && space(text[first])) ++first;
    text.erase(0, first);
    stored.Blank = text.empty();
    if (IsUuid(text)) stored.Id = text;
    return stored;
}

// Writes the file whole or not at all: a process killed while writing leaves the old file, never half of
// the new one.
bool WriteId(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

// The id in "device-id" beside the open store. A file that holds no id is set aside (kept for support, as
// it might be an id another program damaged) before a new id is written; an id that cannot be written is
// still kept for the rest of the run, so every message of the run names the same device.
std::string StoredOrNewId() {
    static std::string perRun;
    static std::filesystem::path cachedFile;
    static std::string cachedId;
    const std::filesystem::path store = EncryptedPlayerPrefs::Path();
    if (store.empty()) {
        if (perRun.empty()) perRun = DeviceInfo::NewUuid();
        return perRun;
    }
    const std::filesystem::path file = store.parent_path() / DeviceInfo::DeviceIdFileName;
    if (file == cachedFile && !cachedId.empty()) return cachedId;
    const StoredId stored = ReadId(file);
    std::optional<std::string> id = stored.Id;
    if (!id) {
        id = DeviceInfo::NewUuid();
        std::string setAside;
        if (stored.Exists && !stored.Blank) {
            const std::filesystem::path broken = Engine::BrokenName(file);
            std::error_code error;
            std::filesystem::rename(file, broken, error);
            setAside = error ? "; it could not be moved aside (" + error.message() + ")"
                             : "; moved it to " + Quoted(broken);
        }
        if (!WriteId(file, *id))
            Engine::Log::Error("The device id could not be stored in " + Quoted(file) + setAside +
                               "; a new id holds for this run only");
        else if (stored.Exists)
            Engine::Log::Error("The device id file " + Quoted(file) + " held no device id" + setAside +
                               "; a new id is stored");
    }
    cachedFile = file;
    cachedId = *id;
    return cachedId;
}

// The operating system's name and version ("Debian GNU/Linux 12 (bookworm)"), else the kernel's.
std::string SystemNameAndVersion(const utsname& name) {
    std::ifstream release("/etc/os-release");
    for (std::string line; std::getline(release, line);) {
        if (!line.starts_with("PRETTY_NAME=")) continue;
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (!value.empty()) return value;
    }
    return std::string(name.sysname) + " " + name.release;
}

}  // namespace

// The device is named by its system, never by its host name: that is often the owner's name.
DeviceDescription DeviceInfo::Description() {
    DeviceDescription description;
    utsname name{};
    if (uname(&name) == 0) {
        description.DeviceName = SystemNameAndVersion(name);
        description.DeviceModel = name.machine;
        description.OperatingSystem = std::string(name.sysname) + " " + name.release + " " + name.version;
    } else {
        description.DeviceName = "unknown device";
        description.DeviceModel = "unknown model";
        description.OperatingSystem = "unknown system";
    }
    description.GraphicsDeviceVersion = Graphics();
    return description;
}

void DeviceInfo::SetGraphicsDeviceVersion(std::string text) {
    Graphics() = std::move(text);
}

std::string DeviceInfo::UniqueIdentifier() {
    if (IdOverride()) return *IdOverride();
    return StoredOrNewId();
}

void DeviceInfo::SetUniqueIdentifier(std::optional<std::string> id) {
    IdOverride() = std::move(id);
}

bool DeviceInfo::NetworkReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        reachable = up && !(entry->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return reachable;
}

std::string DeviceInfo::NewUuid() {
    return Ostrane::Messages::RpcCall::NewId();
}

}  // namespace Denovra::Utility
