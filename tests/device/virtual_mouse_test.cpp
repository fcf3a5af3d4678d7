/*
 * Tests VirtualMouse as seen through HidMouseDevice. It checks the factory memory at start, sets
 * that replace a report, the injected faults (sets refused a given number of times or forever,
 * failed gets, disconnect after some transfers, unplug and plugIn), the transfer log, device
 * events on a pollable descriptor, a changed identity, and a state file that carries the memory
 * from one VirtualMouse to another. The fixture helpers open the device with the report's size, 8
 * for settings or 2049 for the button map, before every set or get.
 */
#include "device/virtual_mouse.h"

#include "core/settings_record.h"
#include "device/device_monitor.h"
#include "device/hid_mouse_device.h"
#include "formats/atomic_file.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <poll.h>

namespace bexlan {
namespace {

namespace fs = std::filesystem;

SettingsReport someSettings()
{
    // Every byte after the ID differs from the factory report {3, 1, 2, 0, 4, 1, 1, 1}, so an
    // accepted set is visible.
    return {kSettingsReportId, 5, 3, 0x03, 26, 16, 0, 7};
}

ButtonMapReport someButtonMap()
{
    ButtonMapReport report{};
    report[0] = kButtonMapReportId;
    for (std::size_t i = 1; i < report.size(); ++i)
        report[i] = static_cast<uint8_t>(i * 7);
    return report;
}

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool readable(const DeviceEventSource& source)
{
    // A zero timeout makes poll return at once, so this reports whether an event is waiting
    // without blocking.
    pollfd fd{source.fileDescriptor(), POLLIN, 0};
    return poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN) != 0;
}

class VirtualMouseTest : public testing::Test {
protected:
    bool set(const auto& report)
    {
        // If the open fails, the set is never tried, and either failure gives false.
        return device.OpenDevice(report.size()) && device.SetFeatureReport(report);
    }
    template <typename Report>
    std::optional<Report> get()
    {
        Report report{};
        // The ID is chosen from the report's size, since a Get needs the ID in byte 0.
        report[0] = report.size() == kSettingsReportSize ? kSettingsReportId : kButtonMapReportId;
        if (!device.OpenDevice(report.size()) || !device.GetFeatureReport(report))
            return std::nullopt;
        return report;
    }

    VirtualMouse mouse;
    HidMouseDevice device{mouse};
};

TEST_F(VirtualMouseTest, StartsWithTheFactoryUpload)
{
    SettingsRecord defaults;
    ResetToDefaults(defaults);
    EXPECT_EQ(get<SettingsReport>(),
              (SettingsReport{0x03, 0x01, 0x02, 0x00, 0x04, 0x01, 0x01, 0x01}));
    EXPECT_EQ(get<ButtonMapReport>(), BuildButtonMapReport(defaults).report);
}

TEST_F(VirtualMouseTest, AnswersWithTheLastAcceptedReportOfEachKind)
{
    ASSERT_TRUE(set(someSettings()));
    ASSERT_TRUE(set(someButtonMap()));
    EXPECT_EQ(get<SettingsReport>(), someSettings());
    EXPECT_EQ(get<ButtonMapReport>(), someButtonMap());
}

TEST_F(VirtualMouseTest, RefusedSetsChangeNothingUntilTheCountRunsOut)
{
    // Only settings sets are refused, and only the next two. The third set goes through.
    mouse.refuseSets(kSettingsReportId, 2);
    const SettingsReport before = mouse.memory().settings;
    EXPECT_FALSE(set(someSettings()));
    EXPECT_FALSE(set(someSettings()));
    EXPECT_EQ(mouse.memory().settings, before);
    // The refusal count belongs to one report ID: a button-map set still succeeds while settings
    // sets are refused.
    EXPECT_TRUE(set(someButtonMap())); // the other report is not affected
    EXPECT_TRUE(set(someSettings()));
    EXPECT_EQ(mouse.memory().settings, someSettings());
}

TEST_F(VirtualMouseTest, FailedGetsAndForeverFaults)
{
    mouse.failGets(kButtonMapReportId, 1);
    EXPECT_FALSE(get<ButtonMapReport>().has_value());
    // failGets(…, 1) fails only the next get; the one after it succeeds.
    EXPECT_TRUE(get<ButtonMapReport>().has_value());

    mouse.refuseSets(kButtonMapReportId, VirtualMouse::kForever);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(set(someButtonMap()));
    // A forever refusal of the button map leaves gets of the settings report working.
    EXPECT_TRUE(get<SettingsReport>().has_value());
}

TEST_F(VirtualMouseTest, ReportOfTheWrongIdOnAnInterfaceIsRejected)
{
    SettingsReport wrong = someSettings();
    wrong[0] = kButtonMapReportId;
    EXPECT_FALSE(set(wrong));
    // A settings-sized report carrying the button-map ID is rejected, and memory keeps its old
    // byte.
    EXPECT_NE(mouse.memory().settings[1], wrong[1]);
}

TEST_F(VirtualMouseTest, TransferLogRecordsEveryAttempt)
{
    mouse.refuseSets(kSettingsReportId, 1);
    set(someSettings());
    set(someSettings());
    get<SettingsReport>();
    const auto& log = mouse.transfers();
    // The refused set is logged too: two sets and one get make three entries.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].direction, VirtualMouse::Direction::Set);
    EXPECT_FALSE(log[0].accepted);
    EXPECT_TRUE(log[1].accepted);
    EXPECT_EQ(log[2].direction, VirtualMouse::Direction::Get);
    EXPECT_EQ(log[2].reportId, kSettingsReportId);
    EXPECT_EQ(log[2].length, 8u);
}

TEST_F(VirtualMouseTest, DisconnectsAfterTheGivenTransfersAndComesBack)
{
    // Two transfers succeed, then the mouse drops. The third transfer fails and the mouse leaves
    // the enumeration.
    mouse.disconnectAfter(2);
    ASSERT_TRUE(device.OpenDevice(8));
    SettingsReport report = someSettings();
    EXPECT_TRUE(device.SetFeatureReport(report));
    EXPECT_TRUE(device.GetFeatureReport(report));
    EXPECT_FALSE(device.SetFeatureReport(report)); // the handle died with the mouse
    EXPECT_TRUE(mouse.enumerate().empty()) << "unplugged";
    EXPECT_EQ(mouse.open(VirtualMouse::kSettingsPath).code(), Errc::NoMouse);
    EXPECT_FALSE(device.OpenDevice(8));

    mouse.plugIn();
    // After plugIn, a fresh open works again.
    EXPECT_TRUE(device.OpenDevice(8));
    EXPECT_TRUE(device.SetFeatureReport(report));
}

TEST_F(VirtualMouseTest, HandleFromBeforeAnUnplugStaysDead)
{
    ASSERT_TRUE(device.OpenDevice(8));
    mouse.unplug();
    mouse.plugIn();
    SettingsReport report = someSettings();
    // The handle opened before the unplug still fails after plugIn; only a new open through set()
    // works.
    EXPECT_FALSE(device.SetFeatureReport(report));
    EXPECT_TRUE(set(report));
}

TEST_F(VirtualMouseTest, UnplugAndPlugInAreReportedThroughTheDescriptor)
{
    auto events = device.RegisterDeviceEvents();
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(readable(*events));

    mouse.unplug();
    ASSERT_TRUE(readable(*events));
    const auto removed = events->readEvents();
    // readEvents drains the descriptor, so it is no longer readable.
    EXPECT_FALSE(readable(*events));
    ASSERT_FALSE(removed.empty());
    for (const DeviceEvent& event : removed) {
        EXPECT_EQ(event.kind, DeviceEventKind::Removed);
        EXPECT_EQ(event.vendorId, 0x258A);
        EXPECT_EQ(event.productId, 0x1FF0);
    }

    mouse.plugIn();
    const auto arrived = events->readEvents();
    ASSERT_FALSE(arrived.empty());
    EXPECT_EQ(arrived.front().kind, DeviceEventKind::Arrived);
    // With nothing new pending, a further read gives an empty list.
    EXPECT_TRUE(events->readEvents().empty());
}

TEST(VirtualMouse, ConnectionsAndWatchersOutliveTheMouseSafely)
{
    auto mouse = std::make_unique<VirtualMouse>();
    auto opened = mouse->open(VirtualMouse::kSettingsPath);
    auto events = mouse->watchDevices();
    ASSERT_TRUE(opened);
    std::unique_ptr<HidConnection> connection = std::move(*opened);
    ASSERT_NE(connection, nullptr);
    ASSERT_NE(events, nullptr);
    // The connection and watcher outlive the mouse. The connection reports Disconnected and the
    // watcher gives no events.
    mouse.reset();
    SettingsReport report = someSettings();
    EXPECT_EQ(connection->setFeatureReport(report).code(), Errc::Disconnected);
    EXPECT_TRUE(events->readEvents().empty());
}

TEST(VirtualMouse, IdentityCanBeChanged)
{
    VirtualMouse mouse;
    mouse.setIdentity(0x1B80, 0xB412);
    for (const HidInterfaceInfo& info : mouse.enumerate()) {
        EXPECT_EQ(info.vendorId, 0x1B80);
        EXPECT_EQ(info.productId, 0xB412);
    }
    HidMouseDevice device(mouse);
    // Opening the button-map interface still works after the identity change.
    EXPECT_TRUE(device.OpenDevice(2049));
}

// --- State file ---

TEST(VirtualMouseState, SurvivesARestart)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "mouse.state";
    {
        VirtualMouse mouse;
        ASSERT_TRUE(mouse.attachStateFile(file).ok());
        // Attaching to a missing file creates it at once with the factory memory.
        EXPECT_TRUE(fs::exists(file)); // created at once with the factory memory
        HidMouseDevice device(mouse);
        ASSERT_TRUE(device.OpenDevice(8));
        ASSERT_TRUE(device.SetFeatureReport(someSettings()));
        ASSERT_TRUE(device.OpenDevice(2049));
        ASSERT_TRUE(device.SetFeatureReport(someButtonMap()));
    }
    VirtualMouse restarted;
    ASSERT_TRUE(restarted.attachStateFile(file).ok());
    EXPECT_EQ(restarted.memory().settings, someSettings());
    EXPECT_EQ(restarted.memory().buttonMap, someButtonMap());
}

TEST(VirtualMouseState, BadFileIsReportedAndLeftAlone)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "mouse.state";
    const std::string garbage = "bexlan-virtual-mouse 1\nreport3 0301\n";
    {
        std::ofstream(file, std::ios::binary) << garbage;
    }
    VirtualMouse mouse;
    const Status result = mouse.attachStateFile(file);
    EXPECT_EQ(result.code(), Errc::Malformed);
    EXPECT_NE(result.message().find(file.string()), std::string::npos);
    EXPECT_NE(result.message().find("line 2"), std::string::npos);
    // A failed attach leaves the factory memory in place.
    EXPECT_EQ(mouse.memory().settings, FactoryMemory().settings);

    // Not attached: a set changes the memory but never the bad file.
    HidMouseDevice device(mouse);
    ASSERT_TRUE(device.OpenDevice(8));
    EXPECT_TRUE(device.SetFeatureReport(someSettings()));
    EXPECT_EQ(readText(file), garbage);
}

TEST(VirtualMouseState, UnusablePlacesAreReported)
{
    ScratchDir dir;
    VirtualMouse mouse;
    // A folder cannot be read as the file; a file in a missing folder cannot be created.
    EXPECT_EQ(mouse.attachStateFile(dir.path()).code(), std::errc::is_a_directory);
    const Status uncreated = mouse.attachStateFile(dir.path() / "no" / "such" / "dir" / "x.state");
    EXPECT_EQ(uncreated.code(), Errc::NotCreated);
    EXPECT_NE(uncreated.message().find("No such file or directory"), std::string::npos)
        << uncreated.message();
}

TEST(VirtualMouseState, SetThatCannotBeSavedIsRefused)
{
    ScratchDir dir;
    const fs::path folder = dir.path() / "state";
    fs::create_directory(folder);
    VirtualMouse mouse;
    ASSERT_TRUE(mouse.attachStateFile(folder / "mouse.state").ok());
    // The folder is removed after a successful attach, so the next save has nowhere to go.
    fs::remove_all(folder);

    HidMouseDevice device(mouse);
    ASSERT_TRUE(device.OpenDevice(8));
    const Status refused = device.SetFeatureReport(someSettings());
    EXPECT_EQ(refused.code(), Errc::DeviceRefused);
    EXPECT_NE(refused.message().find("cannot save"), std::string::npos);
    // A set whose save fails is refused and leaves memory unchanged, so memory never moves ahead
    // of the file.
    EXPECT_EQ(mouse.memory().settings, FactoryMemory().settings);

    // A line break in the state file's path stays on the message's one line.
    const fs::path broken = dir.path() / "new\nline";
    fs::create_directory(broken);
    VirtualMouse other;
    ASSERT_TRUE(other.attachStateFile(broken / "mouse.state").ok());
    fs::remove_all(broken);
    HidMouseDevice otherDevice(other);
    ASSERT_TRUE(otherDevice.OpenDevice(8));
    const Status quoted = otherDevice.SetFeatureReport(someSettings());
    EXPECT_EQ(quoted.message().find('\n'), std::string::npos) << quoted.message();
    // The newline in the path appears escaped as backslash-n inside the message.
    EXPECT_NE(quoted.message().find("new\\nline"), std::string::npos) << quoted.message();
}

} // namespace
} // namespace bexlan
