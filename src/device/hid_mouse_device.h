#pragma once

#include "device/hid_backend.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bexlan {

// Which mouse OpenDevice may pick when several are attached.
enum class MouseChoice {
    Any,  // the first in MouseOrder whose interface opens
    Same, // only the mouse of the previous successful OpenDevice
};

// The mice among `interfaces`, each named by its physicalDevice, in the order OpenDevice
// prefers them: mice offering both vendor interfaces (8- and 2049-byte feature reports) before
// the others, each group by device path, byte by byte. So with two complete mice attached,
// the one on the lower USB path is configured, whatever order enumeration lists them in.
std::vector<std::string> MouseOrder(const std::vector<HidInterfaceInfo>& interfaces);

// The only way to the mouse. It finds the mouse's vendor interface whose feature reports
// have the length the caller asks for (8 for report 3, 2049 for report 4), keeps it open for
// one transfer, and sends and receives feature reports. Real hardware and the virtual mouse
// differ only in the backend.
class HidMouseDevice {
public:
    explicit HidMouseDevice(HidBackend& backend);
    ~HidMouseDevice();
    HidMouseDevice(const HidMouseDevice&) = delete;
    HidMouseDevice& operator=(const HidMouseDevice&) = delete;

    // Closes any open interface, then opens an interface of the mouse's vendor/product IDs
    // with usage page 0xFF00 and feature reports of exactly `length` bytes: of the mice in
    // MouseOrder, the first whose interface opens; with MouseChoice::Same, only one of the
    // mouse opened last, so the two reports of a transfer reach the same mouse. Interfaces of
    // one mouse are tried in enumeration order. A failure leaves the device closed: Errc::NoMouse
    // when no such interface is listed (or every one listed is gone when opened), Errc::NoAccess
    // when one listed is there but does not open.
    Status OpenDevice(std::size_t length, MouseChoice choice = MouseChoice::Any);
    void CloseDevice();
    bool isOpen() const { return m_connection != nullptr; }

    // Byte 0 of the buffer is the report ID and counts in its size, which must be the feature
    // length of the open interface (std::errc::invalid_argument otherwise, and when closed).
    // Fails as HidConnection says.
    Status SetFeatureReport(std::span<const uint8_t> report);
    // On success the buffer holds the whole report named by its byte 0.
    Status GetFeatureReport(std::span<uint8_t> report);

    // Whether any vendor interface of the mouse is listed now: after a failed transfer, false
    // means the mouse was unplugged rather than that it refused.
    bool MousePresent();

    // Arrival and removal of the mouse; null when the system cannot report them.
    std::unique_ptr<DeviceEventSource> RegisterDeviceEvents();

    // The interface that is open, if any.
    const std::optional<HidInterfaceInfo>& openInterface() const { return m_interface; }

private:
    bool qualifies(const HidInterfaceInfo& info, std::size_t length) const;
    Status checkRequest(std::size_t size) const;

    HidBackend& m_backend;
    std::unique_ptr<HidConnection> m_connection;
    std::optional<HidInterfaceInfo> m_interface;
    // The physical device of the last interface opened; kept after closing.
    std::optional<std::string> m_lastMouse;
};

} // namespace bexlan
