/*
 * Finds and drives one vendor interface of the mouse through a HidBackend. OpenDevice enumerates
 * once, ranks the mice with MouseOrder or restricts the search to m_lastMouse, and keeps the first
 * qualifying interface that opens, storing its connection, its info and its mouse.
 * SetFeatureReport and GetFeatureReport pass through only after checkRequest has matched the
 * buffer length to that interface. CloseDevice drops the connection and the info but keeps
 * m_lastMouse, so a later MouseChoice::Same open reaches the same mouse.
 */
#include "device/hid_mouse_device.h"

#include "device/device_monitor.h"
#include "device/mouse_ids.h"

#include <algorithm>
#include <map>

namespace bexlan {

std::vector<std::string> MouseOrder(const std::vector<HidInterfaceInfo>& interfaces)
{
    // Per mouse: whether it offers the 8-byte and the 2049-byte interface.
    std::map<std::string, std::pair<bool, bool>> mice;
    for (const HidInterfaceInfo& info : interfaces) {
        if (!IsMouseId(info.vendorId, info.productId))
            continue;
        // The entry is made before the usage-page test, so a mouse with no 0xFF00 interface is
        // still listed, in the second group.
        auto& offers = mice[info.physicalDevice];
        if (info.usagePage != kMouseUsagePage)
            continue;
        offers.first = offers.first || info.featureReportByteLength == kSettingsInterfaceLength;
        offers.second = offers.second || info.featureReportByteLength == kButtonMapInterfaceLength;
    }
    std::vector<std::string> order;
    for (const auto& [device, offers] : mice)
        if (offers.first && offers.second)
            order.push_back(device);
    for (const auto& [device, offers] : mice)
        if (!(offers.first && offers.second))
            order.push_back(device);
    return order;
}

HidMouseDevice::HidMouseDevice(HidBackend& backend) : m_backend(backend) {}

HidMouseDevice::~HidMouseDevice()
{
    CloseDevice();
}

bool HidMouseDevice::qualifies(const HidInterfaceInfo& info, std::size_t length) const
{
    return IsMouseId(info.vendorId, info.productId) && info.usagePage == kMouseUsagePage &&
           info.featureReportByteLength == length;
}

Status HidMouseDevice::OpenDevice(std::size_t length, MouseChoice choice)
{
    // Closing first releases any old connection and makes every failure below leave the device
    // closed.
    CloseDevice();
    const std::string wanted =
        "no interface of the mouse with " + std::to_string(length) + "-byte feature reports";
    const std::vector<HidInterfaceInfo> interfaces = m_backend.enumerate();
    std::vector<std::string> mice;
    if (choice == MouseChoice::Same) {
        if (!m_lastMouse)
            return MakeError(Errc::NoMouse, wanted + ": no mouse was opened before");
        // If that mouse is gone, no interface matches and the result is Errc::NoMouse.
        mice = {*m_lastMouse};
    } else {
        mice = MouseOrder(interfaces);
    }
    std::optional<std::string> unopened;
    for (const std::string& mouse : mice) {
        for (const HidInterfaceInfo& info : interfaces) {
            if (info.physicalDevice != mouse || !qualifies(info, length))
                continue;
            // An interface we cannot open is passed over; one gone since it was listed does not
            // count as one out of reach.
            Result<std::unique_ptr<HidConnection>> connection = m_backend.open(info.path);
            if (connection) {
                m_connection = std::move(*connection);
                m_interface = info;
                m_lastMouse = mouse;
                return {};
            }
            if (connection.code() != Errc::NoMouse)
                unopened = unopened.value_or(info.path);
        }
    }
    if (unopened)
        return MakeError(Errc::NoAccess, *unopened + " cannot be opened");
    return MakeError(Errc::NoMouse, wanted);
}

void HidMouseDevice::CloseDevice()
{
    m_connection.reset();
    m_interface.reset();
}

Status HidMouseDevice::checkRequest(std::size_t size) const
{
    if (!m_connection)
        return MakeError(std::errc::invalid_argument, "the mouse is not open");
    // A report of another length would go to the wrong interface of the mouse.
    if (size == 0 || size != m_interface->featureReportByteLength)
        return MakeError(std::errc::invalid_argument, "a report of " + std::to_string(size) +
                                                          " bytes does not fit this interface");
    return {};
}

Status HidMouseDevice::SetFeatureReport(std::span<const uint8_t> report)
{
    if (Status request = checkRequest(report.size()); !request)
        return request;
    return m_connection->setFeatureReport(report);
}

Status HidMouseDevice::GetFeatureReport(std::span<uint8_t> report)
{
    if (Status request = checkRequest(report.size()); !request)
        return request;
    return m_connection->getFeatureReport(report);
}

// Ignores the length and whether anything is open: any 0xFF00 interface with the mouse's IDs
// counts.
bool HidMouseDevice::MousePresent()
{
    for (const HidInterfaceInfo& info : m_backend.enumerate()) {
        if (IsMouseId(info.vendorId, info.productId) && info.usagePage == kMouseUsagePage)
            return true;
    }
    return false;
}

std::unique_ptr<DeviceEventSource> HidMouseDevice::RegisterDeviceEvents()
{
    // A new source on every call; it may be null.
    return m_backend.watchDevices();
}

} // namespace bexlan
