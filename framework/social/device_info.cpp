#include "framework/social/device_info.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <cctype>
#include <fstream>
#include <random>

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

std::string StoredOrNewId() {
    static std::string perRun;
    const std::filesystem::path store = EncryptedPlayerPrefs::Path();
    if (store.empty()) {
        if (perRun.empty()) perRun = DeviceInfo::NewUuid();
        return perRun;
    }
    const std::filesystem::path file = store.parent_path() / DeviceInfo::DeviceIdFileName;
    {
        std::ifstream in(file);
        std::string text;
        if (in && std::getline(in, text) && IsUuid(text)) return text;
    }
    const std::string id = DeviceInfo::NewUuid();
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    return id;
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
