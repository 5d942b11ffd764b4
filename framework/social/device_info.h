#pragma once
// What the platform tells about the device: the texts feedback reports, the device's unique identifier
// and whether any network is reachable. On desktop the device is named by its operating system's name and
// version (never by the host name, which often names the owner), the other texts come from uname, and the
// graphics text is a placeholder until start-up installs the display's (SetGraphicsDeviceVersion).
//
// The unique identifier: where the platform offers none (desktop), a random UUID made once and kept in
// the file "device-id" beside the stored preferences (one line; white space around the id is ignored);
// without an open store, one per run. A file that holds no id is moved aside ("device-id.broken") and
// logged before a new id replaces it; the file is written whole or not at all; the id is read once per
// store and holds for the run even when it cannot be written.
#include <optional>
#include <string>

namespace Denovra::Utility {

struct DeviceDescription {
    std::string DeviceName;
    std::string DeviceModel;
    std::string OperatingSystem;
    std::string GraphicsDeviceVersion;
};

class DeviceInfo {
  public:
    static constexpr const char* DeviceIdFileName = "device-id";

    static DeviceDescription Description();
    static void SetGraphicsDeviceVersion(std::string text);

    static std::string UniqueIdentifier();
    // Replaces the identifier for the rest of the run (the platform layer, tests); none puts back the
    // platform's own.
    static void SetUniqueIdentifier(std::optional<std::string> id);

    // Desktop: a network interface other than loopback is up and has an address.
    static bool NetworkReachable();

    // A random version-4 UUID, lower-case.
    static std::string NewUuid();
};

}  // namespace Denovra::Utility
