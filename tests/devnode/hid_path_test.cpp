// The device layer on hidraw nodes: hidapi's enumeration and feature calls, the descriptors
// read from sysfs, udev's events, and what an unplug does to a transfer.

#include "support/fake_system.h"

#include "device/device_monitor.h"
#include "device/hid_mouse_device.h"
#include "device/hidapi_backend.h"
#include "device/transfer_sequences.h"
#include "formats/device_reports.h"
#include "support/recording_clock.h"
#include "support/recording_pointer.h"

#include <chrono>
#include <thread>

namespace bexlan::devnode {
namespace {

using HidPathTest = DevnodeTest;

// Handles are released after close() returns; FUSE sends the release on its own.
bool allClosed(const FakeSystem& system, int nodes)
{
    // Polls up to 200 times at 5 ms, about one second, until every node from 0 to nodes-1 has no
    // open handle; returns false if any handle is still open at the end.
    for (int attempt = 0; attempt < 200; ++attempt) {
        bool closed = true;
        for (int node = 0; node < nodes; ++node)
            closed = closed && system.openHandles(node) == 0;
        if (closed)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST_F(HidPathTest, EnumerationFindsBothInterfacesOfTheMouse)
{
    FakeSystem system;
    HidapiBackend backend;
    const std::vector<HidInterfaceInfo> interfaces = backend.enumerate();
    ASSERT_EQ(interfaces.size(), 2u);
    for (int node = 0; node < 2; ++node) {
        const HidInterfaceInfo& info = interfaces[static_cast<std::size_t>(node)];
        // Node n is expected at DevicePath(n) with interface number n; both share
        // usbDevicePath(0), which ties the two interfaces to one mouse.
        EXPECT_EQ(info.path, FakeSystem::DevicePath(node));
        EXPECT_EQ(info.vendorId, 0x258A);
        EXPECT_EQ(info.productId, 0x1FF0);
        EXPECT_EQ(info.usagePage, 0xFF00);
        EXPECT_EQ(info.featureReportByteLength, node == 0 ? 8u : 2049u);
        EXPECT_EQ(info.interfaceNumber, node);
        EXPECT_EQ(info.physicalDevice, system.usbDevicePath(0));
    }
}

TEST_F(HidPathTest, FeatureReportsCrossTheNodeByteForByte)
{
    FakeSystem system;
    HidapiBackend backend;
    HidMouseDevice device(backend);
    SettingsRecord settings;
    ResetToDefaults(settings);
    settings[XDpi] = 3;
    const SettingsReport report3 = BuildSettingsReport(settings);
    ButtonMapReport report4 = BuildButtonMapReport(settings).report;

    // Opens the interface whose feature reports are 8 bytes, then switches to the 2049-byte
    // interface of the same mouse for report 4.
    ASSERT_TRUE(device.OpenDevice(8));
    EXPECT_TRUE(device.SetFeatureReport(report3));
    ASSERT_TRUE(device.OpenDevice(2049, MouseChoice::Same));
    EXPECT_TRUE(device.SetFeatureReport(report4));
    // Carries report ID kButtonMapReportId in its first byte, so the get asks for report 4.
    ButtonMapReport back{kButtonMapReportId};
    EXPECT_TRUE(device.GetFeatureReport(back));
    EXPECT_EQ(back, report4);
    device.CloseDevice();

    const std::vector<LoggedRequest> log = system.log();
    // Three entries: set on hidraw0, set on hidraw1, then the get on hidraw1, whose entry is not
    // checked.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].node, "hidraw0");
    EXPECT_EQ(log[0].bytes, std::vector<uint8_t>(report3.begin(), report3.end()));
    EXPECT_EQ(log[1].node, "hidraw1");
    EXPECT_EQ(log[1].bytes, std::vector<uint8_t>(report4.begin(), report4.end()));
    // Waits for both nodes' handles to be released after CloseDevice.
    EXPECT_TRUE(allClosed(system, 2));
}

// A mouse unplugged in the middle of a transfer: the transfer stops at once, says why, and
// leaves nothing open.
TEST_F(HidPathTest, UnplugDuringATransferEndsItClosed)
{
    FakeSystem system;
    HidapiBackend backend;
    HidMouseDevice device(backend);
    RecordingClock clock;
    RecordingPointer pointer;
    TransferContext context{device, pointer, clock, {}, nullptr};
    SettingsRecord settings;
    ResetToDefaults(settings);

    system.unplugAt(3); // set report 3, read it back, then report 4 finds no mouse
    const ApplyResult applied = ApplySettings(context, settings, PointerMode::Leave);
    // The failure is reported at SetReport4, the third request, and the device is left closed.
    EXPECT_EQ(applied.status.code(), Errc::Disconnected);
    EXPECT_EQ(applied.failedStep, TransferStep::SetReport4);
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(allClosed(system, 2));
    const std::vector<LoggedRequest> log = system.log();
    ASSERT_EQ(log.size(), 3u) << "an unplugged mouse is not tried again";
    // The third entry is the failed set, logged with ENODEV; no later entry shows a retry.
    EXPECT_EQ(log[2].result, "ENODEV");

    // Plugged back in with a new countdown: the read gets report 3, then the second request,
    // report 4, finds no mouse, so the failure is GetReport4.
    system.replug();
    system.clearLog();
    system.unplugAt(2);
    MacroLibrary library;
    const ReadBackResult read = ReadBackSettings(context, settings, library, PointerMode::Leave);
    EXPECT_EQ(read.status.code(), Errc::Disconnected);
    EXPECT_EQ(read.failedStep, TransferStep::GetReport4);
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(allClosed(system, 2));
}

TEST_F(HidPathTest, RefusedReportIsNoDisconnection)
{
    FakeSystem system;
    HidapiBackend backend;
    HidMouseDevice device(backend);
    ASSERT_TRUE(device.OpenDevice(8));
    SettingsReport wrongId{5};
    const Status refused = device.GetFeatureReport(wrongId);
    // A stall is DeviceRefused, not Disconnected, so callers do not treat a refused report as an
    // unplugged mouse.
    EXPECT_EQ(refused.code(), Errc::DeviceRefused);
    EXPECT_NE(refused.message().find("Broken pipe"), std::string::npos) << refused.message();
}

struct EventCase {
    const char* name;
    const char* action;
    int node;
    // std::nullopt means the event must produce no DeviceEvent at all.
    std::optional<DeviceEventKind> reported;
};

TEST_F(HidPathTest, UdevEventsOfTheMouseNodesAreReported)
{
    FakeSystem::Options options;
    // A mouse of another vendor on port 1-2 with one settings interface; its node is hidraw2,
    // after the two nodes of the 258A mouse.
    FakeMouse other;
    other.port = "1-2";
    other.vendorId = 0x046D;
    other.interfaces = {SettingsInterfaceDescriptor()};
    options.mice.push_back(other);
    FakeSystem system(options);
    const std::unique_ptr<UdevMonitor> monitor = UdevMonitor::Create();
    ASSERT_NE(monitor, nullptr);

    // Order matters: node 1 is removed before it is added back; node 2's events are dropped for
    // its vendor, and "change" on node 0 gives no event.
    const EventCase cases[] = {
        {"the mouse's node goes", "remove", 1, DeviceEventKind::Removed},
        {"and comes back", "add", 1, DeviceEventKind::Arrived},
        {"another vendor's node comes", "add", 2, std::nullopt},
        {"another vendor's node goes", "remove", 2, std::nullopt},
        {"a change is no arrival", "change", 0, std::nullopt},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        system.sendUevent(c.action, c.node);
        const std::vector<DeviceEvent> events = monitor->readEvents();
        if (!c.reported) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, *c.reported);
        EXPECT_EQ(events[0].path, FakeSystem::DevicePath(c.node));
        // Every reported event is expected to come from the 258A mouse, whichever of its nodes
        // sent it.
        EXPECT_EQ(events[0].vendorId, 0x258A);
    }
}

} // namespace
} // namespace bexlan::devnode
