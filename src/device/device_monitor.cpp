/*
 * Turns udev hidraw events into arrival and removal events for the mouse. Create opens a monitor
 * on udev's netlink feed, filtered to hidraw, then records the mouse nodes already present.
 * readEvents drains the monitor and hands each device to translate, which adds entries to m_known
 * on "add" and erases them on "remove". m_known is keyed by sysfs path and shared between the two
 * steps. A node's IDs come from the HID_ID property of its parent hid device, parsed by ParseHidId
 * and checked with IsMouseId. UdevDeleter releases each udev handle with its matching unref call.
 */
#include "device/device_monitor.h"

#include "device/mouse_ids.h"

#include <charconv>
#include <libudev.h>

namespace bexlan {

namespace {

// Takes 1 to 8 hex digits with nothing left over, so the value always fits a uint32_t, and longer
// text is refused even if it is all leading zeros. from_chars takes no "0x" prefix or sign, and
// any trailing character stops `end` short: "1A" gives 26, "1A " gives nullopt.
std::optional<uint32_t> parseHexField(std::string_view text)
{
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The IDs of the hid device above a hidraw node, if that node is one of the mouse's.
std::optional<HidId> mouseIdOf(udev_device* hidraw)
{
    // HID_ID is read from the hid parent; the hidraw node itself does not carry it.
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    if (hid == nullptr)
        return std::nullopt;
    const char* property = udev_device_get_property_value(hid, "HID_ID");
    if (property == nullptr)
        return std::nullopt;
    const std::optional<HidId> id = ParseHidId(property);
    // Only vendor and product are checked; the bus is parsed but any value passes.
    if (!id || !IsMouseId(id->vendorId, id->productId))
        return std::nullopt;
    return id;
}

} // namespace

void UdevDeleter::operator()(udev* context) const
{
    udev_unref(context);
}

void UdevDeleter::operator()(udev_device* device) const
{
    udev_device_unref(device);
}

void UdevDeleter::operator()(udev_enumerate* enumerate) const
{
    udev_enumerate_unref(enumerate);
}

void UdevDeleter::operator()(udev_monitor* monitor) const
{
    udev_monitor_unref(monitor);
}

// Splits at the first two colons, and the third field runs to the end, so a third colon makes it
// fail. "0003:00001234:00005678" gives bus 3, vendor 0x1234, product 0x5678. Each field must fit
// 16 bits, so a vendor of "00010000" fails.
std::optional<HidId> ParseHidId(std::string_view text)
{
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto bus = parseHexField(text.substr(0, first));
    const auto vendor = parseHexField(text.substr(first + 1, second - first - 1));
    const auto product = parseHexField(text.substr(second + 1));
    if (!bus || !vendor || !product || *bus > 0xFFFF || *vendor > 0xFFFF || *product > 0xFFFF)
        return std::nullopt;
    return HidId{static_cast<uint16_t>(*bus), static_cast<uint16_t>(*vendor),
                 static_cast<uint16_t>(*product)};
}

// Every failure returns null; UdevPtr releases the context and monitor on those early returns.
// Receiving is enabled before the scan of present nodes, so a node that arrives during the scan is
// still queued as an event.
std::unique_ptr<UdevMonitor> UdevMonitor::Create()
{
    UdevPtr<udev> context(udev_new());
    if (!context)
        return nullptr;
    UdevPtr<udev_monitor> monitor(udev_monitor_new_from_netlink(context.get(), "udev"));
    if (!monitor)
        return nullptr;
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor.get()) < 0)
        return nullptr;
    // Plain new, since the constructor is private and std::make_unique could not call it.
    std::unique_ptr<UdevMonitor> result(new UdevMonitor(std::move(context), std::move(monitor)));
    result->rememberPresent();
    return result;
}

UdevMonitor::UdevMonitor(UdevPtr<udev> context, UdevPtr<udev_monitor> monitor)
    : m_udev(std::move(context)), m_monitor(std::move(monitor))
{
}

int UdevMonitor::fileDescriptor() const
{
    return udev_monitor_get_fd(m_monitor.get());
}

// Without this scan, a mouse plugged in before the monitor started would never have its removal
// reported, because translate reports a removal only for sysfs paths already in m_known.
void UdevMonitor::rememberPresent()
{
    const UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(m_udev.get()));
    if (!enumerate)
        return;
    udev_enumerate_add_match_subsystem(enumerate.get(), "hidraw");
    udev_enumerate_scan_devices(enumerate.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get()))
    {
        const UdevPtr<udev_device> device(
            udev_device_new_from_syspath(m_udev.get(), udev_list_entry_get_name(entry)));
        if (!device)
            continue;
        const char* devnode = udev_device_get_devnode(device.get());
        // Nodes without a device node are skipped, as in translate.
        if (const auto id = mouseIdOf(device.get()); id && devnode != nullptr)
            m_known[udev_device_get_syspath(device.get())] = Known{devnode, *id};
    }
}

std::optional<DeviceEvent> UdevMonitor::translate(udev_device* device)
{
    const char* action = udev_device_get_action(device);
    const char* syspath = udev_device_get_syspath(device);
    if (action == nullptr || syspath == nullptr)
        return std::nullopt;
    const std::string_view verb(action);
    if (verb == "add") {
        const char* devnode = udev_device_get_devnode(device);
        const auto id = mouseIdOf(device);
        if (!id || devnode == nullptr)
            return std::nullopt;
        // A repeated "add" for the same sysfs path overwrites the entry instead of duplicating it.
        m_known[syspath] = Known{devnode, *id};
        return DeviceEvent{DeviceEventKind::Arrived, devnode, id->vendorId, id->productId};
    }
    if (verb == "remove") {
        // Unknown paths (other devices, or nodes never seen) are dropped. The IDs come from memory
        // because a removed node can no longer be asked for them.
        const auto it = m_known.find(syspath);
        if (it == m_known.end())
            return std::nullopt;
        DeviceEvent event{DeviceEventKind::Removed, it->second.devnode, it->second.id.vendorId,
                          it->second.id.productId};
        m_known.erase(it);
        return event;
    }
    // Any other action, such as "change" or "bind", yields no event.
    return std::nullopt;
}

std::vector<DeviceEvent> UdevMonitor::readEvents()
{
    std::vector<DeviceEvent> events;
    // The monitor socket is non-blocking: this returns null once nothing waits.
    while (const UdevPtr<udev_device> device{udev_monitor_receive_device(m_monitor.get())}) {
        if (auto event = translate(device.get()))
            events.push_back(std::move(*event));
    }
    return events;
}

} // namespace bexlan
