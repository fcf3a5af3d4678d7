#include "device/hidapi_backend.h"

#include "device/device_monitor.h"
#include "device/report_descriptor.h"
#include "formats/atomic_file.h"
#include "text/text_codec.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <libudev.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace bexlan {

namespace {

// Report descriptors are at most 4096 bytes (HID_MAX_DESCRIPTOR_SIZE).
constexpr std::size_t kMaxDescriptorBytes = 4096;

std::string toUtf8(const wchar_t* text)
{
    return text == nullptr ? std::string() : WideToUtf8(text);
}

// Why the node does not open now: its errno, or 0 when it opens.
int openError(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno;
}

// Whether an open failed because the node is gone: the kernel refuses to open a hidraw node
// whose device was removed (ENODEV), and the node itself disappears soon after (ENOENT).
bool isGone(int error)
{
    return error == ENODEV || error == ENOENT || error == ENXIO;
}

bool nodeGone(const std::string& path)
{
    return isGone(openError(path));
}

struct HidapiDeleter {
    void operator()(hid_device* device) const { hid_close(device); }
    void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};

// The sysfs path of the physical device behind a hidraw node: its USB device, or on other
// buses the parent of its HID device. Empty when udev does not know the node.
std::string physicalDeviceOf(udev* context, const std::string& devnode)
{
    if (context == nullptr || !ReportDescriptorFile(devnode))
        return {};
    const std::string sysname = devnode.substr(devnode.rfind('/') + 1);
    const UdevPtr<udev_device> hidraw(
        udev_device_new_from_subsystem_sysname(context, "hidraw", sysname.c_str()));
    if (!hidraw)
        return {};
    // Parents belong to the child; they are not unreferenced here.
    udev_device* parent =
        udev_device_get_parent_with_subsystem_devtype(hidraw.get(), "usb", "usb_device");
    if (parent == nullptr) {
        if (udev_device* hid =
                udev_device_get_parent_with_subsystem_devtype(hidraw.get(), "hid", nullptr))
            parent = udev_device_get_parent(hid);
    }
    const char* syspath = parent != nullptr ? udev_device_get_syspath(parent) : nullptr;
    return syspath != nullptr ? syspath : std::string();
}

class HidapiConnection : public HidConnection {
public:
    HidapiConnection(std::unique_ptr<hid_device, HidapiDeleter> device, std::string path)
        : m_device(std::move(device)), m_path(std::move(path))
    {
    }

    Status setFeatureReport(std::span<const uint8_t> report) override
    {
        if (report.empty())
            return MakeError(std::errc::invalid_argument, "empty report");
        return finish(hid_send_feature_report(m_device.get(), report.data(), report.size()),
                      report.size());
    }

    Status getFeatureReport(std::span<uint8_t> report) override
    {
        if (report.empty())
            return MakeError(std::errc::invalid_argument, "empty report");
        return finish(hid_get_feature_report(m_device.get(), report.data(), report.size()),
                      report.size());
    }

private:
    // hidapi's convention in one place: the buffer starts with the report ID, which counts in
    // the length and in the returned byte count; -1 means failure, described by hid_error.
    Status finish(int returned, std::size_t expected)
    {
        if (returned < 0) {
            if (nodeGone(m_path))
                return MakeError(Errc::Disconnected, "the mouse was disconnected");
            return MakeError(Errc::DeviceRefused, toUtf8(hid_error(m_device.get())));
        }
        const auto moved = static_cast<std::size_t>(returned);
        if (moved < expected)
            return MakeError(Errc::DeviceRefused, "transferred " + std::to_string(moved) + " of " +
                                                      std::to_string(expected) + " bytes");
        return {};
    }

    std::unique_ptr<hid_device, HidapiDeleter> m_device;
    std::string m_path;
};

} // namespace

std::optional<std::filesystem::path> ReportDescriptorFile(std::string_view devicePath)
{
    constexpr std::string_view prefix = "/dev/hidraw";
    if (!devicePath.starts_with(prefix) || devicePath.size() == prefix.size() ||
        devicePath.size() > prefix.size() + 6)
        return std::nullopt;
    for (char c : devicePath.substr(prefix.size()))
        if (c < '0' || c > '9')
            return std::nullopt;
    const std::string node(devicePath.substr(std::string_view("/dev/").size()));
    return std::filesystem::path("/sys/class/hidraw") / node / "device" / "report_descriptor";
}

HidapiBackend::HidapiBackend()
{
    hid_init();
}

std::vector<HidInterfaceInfo> HidapiBackend::enumerate()
{
    std::vector<HidInterfaceInfo> result;
    const UdevPtr<udev> context(udev_new());
    const std::unique_ptr<hid_device_info, HidapiDeleter> list(hid_enumerate(0, 0));
    std::set<std::string> seen;
    for (const hid_device_info* info = list.get(); info != nullptr; info = info->next) {
        if (info->path == nullptr || !seen.insert(info->path).second)
            continue;
        HidInterfaceInfo base;
        base.path = info->path;
        base.vendorId = info->vendor_id;
        base.productId = info->product_id;
        base.interfaceNumber = info->interface_number;
        base.physicalDevice = physicalDeviceOf(context.get(), base.path);

        // hidapi lists a node once per top-level collection, with the usage page but without
        // report lengths; our parser gives both for every collection of the node.
        std::vector<TopLevelCollection> collections;
        if (const auto file = ReportDescriptorFile(info->path)) {
            if (const auto bytes = ReadFileBytes(*file, kMaxDescriptorBytes)) {
                if (auto parsed = ParseReportDescriptor(*bytes))
                    collections = std::move(*parsed);
            }
        }
        if (!collections.empty()) {
            for (const TopLevelCollection& collection : collections) {
                HidInterfaceInfo entry = base;
                entry.usagePage = collection.usagePage;
                entry.usage = collection.usage;
                entry.featureReportByteLength = collection.featureReportByteLength;
                result.push_back(entry);
            }
        } else {
            // Unreadable or malformed descriptor: listed, but it cannot qualify as the mouse.
            base.usagePage = info->usage_page;
            base.usage = info->usage;
            result.push_back(base);
        }
    }
    return result;
}

Result<std::unique_ptr<HidConnection>> HidapiBackend::open(const std::string& path)
{
    std::unique_ptr<hid_device, HidapiDeleter> device(hid_open_path(path.c_str()));
    if (device)
        return std::unique_ptr<HidConnection>(
            std::make_unique<HidapiConnection>(std::move(device), path));
    // hidapi keeps no errno; opening the node again says why it failed.
    const int error = openError(path);
    if (isGone(error))
        return MakeError(Errc::NoMouse, path + ": " + std::generic_category().message(error));
    if (error != 0)
        return MakeError(Errc::NoAccess, path + ": " + std::generic_category().message(error));
    return MakeError(Errc::NoAccess, path + ": " + toUtf8(hid_error(nullptr)));
}

std::unique_ptr<DeviceEventSource> HidapiBackend::watchDevices()
{
    return UdevMonitor::Create();
}

} // namespace bexlan
