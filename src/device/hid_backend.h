#pragma once

#include "core/result.h"
#include "device/device_events.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bexlan {

// One top-level collection of a HID interface. A hidraw node with several top-level
// collections is listed once per collection, all with the same path.
struct HidInterfaceInfo {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    // Largest feature report in bytes, report ID byte included; 0 when the collection has none
    // or its descriptor could not be read.
    std::size_t featureReportByteLength = 0;
    int interfaceNumber = -1; // USB interface number, -1 when unknown
    // The physical device the interface belongs to (on Linux the sysfs path of its USB
    // device): the interfaces of one mouse share it. Empty when unknown.
    std::string physicalDevice;
};

// An open interface. Buffers follow the HID convention: byte 0 is the report ID and counts in
// the length, so an 8-byte report 3 is a buffer of 8 bytes beginning with 3. Closing happens
// on destruction.
//
// A transfer moves the whole report or fails: Errc::DeviceRefused when the device or the
// system refused it or fewer bytes moved, Errc::Disconnected when the interface went away
// (later calls fail too), std::errc::invalid_argument for an empty buffer or a length the
// interface does not take. The message gives the backend's own words.
class HidConnection {
public:
    virtual ~HidConnection() = default;
    virtual Status setFeatureReport(std::span<const uint8_t> report) = 0;
    // `report[0]` names the report to read; on success the whole span holds the report.
    virtual Status getFeatureReport(std::span<uint8_t> report) = 0;
};

// Where interfaces come from: hidapi for real hardware, or the virtual mouse.
class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidInterfaceInfo> enumerate() = 0;
    // A connection, never null; Errc::NoMouse when the interface is gone (unplugged, or never
    // there), Errc::NoAccess when it is there but cannot be opened (no permission, busy). The
    // message gives the reason in the backend's own words.
    virtual Result<std::unique_ptr<HidConnection>> open(const std::string& path) = 0;
    // Arrival and removal of the mice this backend can see; null when unavailable.
    virtual std::unique_ptr<DeviceEventSource> watchDevices() = 0;
};

} // namespace bexlan
