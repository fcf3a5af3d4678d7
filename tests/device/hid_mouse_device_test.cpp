/*
 * Drives HidMouseDevice against two backends: TableBackend, a scripted HidBackend whose listed
 * interfaces, refusals and vanished paths each test sets, and VirtualMouse. The tests check which
 * interface OpenDevice picks for a requested feature-report length and which error code it returns
 * when nothing qualifies. They also check that any reopen or CloseDevice releases the previous
 * connection, and that MouseChoice::Same keeps the second report on the mouse chosen by the first
 * open. Transfers of the wrong length, or on a closed device, must fail before reaching the
 * backend.
 */
#include "device/hid_mouse_device.h"

#include "device/virtual_mouse.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace bexlan {
namespace {

// Lists interfaces from a table; opens every path except those marked as out of reach or
// gone, and counts the connections still open.
class TableBackend : public HidBackend {
public:
    // Returned as-is by enumerate(), so this order is the order in which OpenDevice meets
    // candidates.
    std::vector<HidInterfaceInfo> interfaces;
    // Opening these fails with NoAccess. Paths in gone fail with NoMouse and are checked first, so
    // a path in both sets counts as gone.
    std::set<std::string> unopenable;
    std::set<std::string> gone;
    // Every path that opened successfully, in order, which shows which candidates OpenDevice
    // actually tried.
    std::vector<std::string> opened;
    // Raised by each Connection's constructor and lowered by its destructor, so it counts live
    // connections and shows whether HidMouseDevice released the old one.
    int openConnections = 0;

    std::vector<HidInterfaceInfo> enumerate() override { return interfaces; }

    Result<std::unique_ptr<HidConnection>> open(const std::string& path) override
    {
        if (gone.count(path) != 0)
            return MakeError(Errc::NoMouse, path + ": No such device");
        if (unopenable.count(path) != 0)
            return MakeError(Errc::NoAccess, path + ": Permission denied");
        opened.push_back(path);
        return std::unique_ptr<HidConnection>(std::make_unique<Connection>(*this));
    }

    // No hotplug source; nothing here watches for devices.
    std::unique_ptr<DeviceEventSource> watchDevices() override { return nullptr; }

private:
    // Both transfers succeed without touching the buffer, so only the connection's lifetime
    // matters to the tests.
    class Connection : public HidConnection {
    public:
        explicit Connection(TableBackend& owner) : m_owner(owner) { ++m_owner.openConnections; }
        ~Connection() override { --m_owner.openConnections; }
        Status setFeatureReport(std::span<const uint8_t>) override { return {}; }
        Status getFeatureReport(std::span<uint8_t>) override { return {}; }

    private:
        TableBackend& m_owner;
    };
};

// Fills the fields the acceptance check reads; physicalDevice and the other fields stay default.
HidInterfaceInfo iface(std::string path, uint16_t vendor, uint16_t product, uint16_t page,
                       std::size_t length)
{
    HidInterfaceInfo info;
    info.path = std::move(path);
    info.vendorId = vendor;
    info.productId = product;
    info.usagePage = page;
    info.featureReportByteLength = length;
    return info;
}

struct AcceptanceCase {
    std::string name;
    HidInterfaceInfo info;
    std::size_t askedLength;
    bool accepted;
};

void PrintTo(const AcceptanceCase& c, std::ostream* os)
{
    *os << c.name;
}

class Acceptance : public testing::TestWithParam<AcceptanceCase> {};

// An interface qualifies only with one of the four vendor and product pairs below, usage page
// 0xFF00, and a feature-report length equal to the asked one. A length of 9 against 8 fails as
// surely as 8 against 2049, and every rejection is NoMouse.
TEST_P(Acceptance, AllFourTestsMustPass)
{
    TableBackend backend;
    backend.interfaces = {GetParam().info};
    HidMouseDevice device(backend);
    const Status opened = device.OpenDevice(GetParam().askedLength);
    EXPECT_EQ(opened.ok(), GetParam().accepted);
    EXPECT_EQ(opened.code(), GetParam().accepted ? std::error_code() : Errc::NoMouse);
    EXPECT_EQ(device.isOpen(), GetParam().accepted);
}

// The last argument names each instance after its case, so gtest output reads like the table.
INSTANTIATE_TEST_SUITE_P(
    Table, Acceptance,
    testing::Values(
        AcceptanceCase{"Vendor258AProduct1FF0", iface("a", 0x258A, 0x1FF0, 0xFF00, 8), 8, true},
        AcceptanceCase{"Vendor1B80Product1FF0", iface("a", 0x1B80, 0x1FF0, 0xFF00, 8), 8, true},
        AcceptanceCase{"Vendor258AProductB412", iface("a", 0x258A, 0xB412, 0xFF00, 8), 8, true},
        AcceptanceCase{"Vendor1B80ProductB412", iface("a", 0x1B80, 0xB412, 0xFF00, 2049), 2049,
                       true},
        AcceptanceCase{"OtherVendor", iface("a", 0x046D, 0x1FF0, 0xFF00, 8), 8, false},
        AcceptanceCase{"OtherProduct", iface("a", 0x258A, 0x1FF1, 0xFF00, 8), 8, false},
        AcceptanceCase{"OtherUsagePage", iface("a", 0x258A, 0x1FF0, 0xFF01, 8), 8, false},
        AcceptanceCase{"StandardMouseCollection", iface("a", 0x258A, 0x1FF0, 0x0001, 0), 8, false},
        AcceptanceCase{"ShortInterfaceWhenLongAsked", iface("a", 0x258A, 0x1FF0, 0xFF00, 8), 2049,
                       false},
        AcceptanceCase{"LongInterfaceWhenShortAsked", iface("a", 0x258A, 0x1FF0, 0xFF00, 2049), 8,
                       false},
        AcceptanceCase{"NearlyTheLength", iface("a", 0x258A, 0x1FF0, 0xFF00, 9), 8, false}),
    [](const testing::TestParamInfo<AcceptanceCase>& info) { return info.param.name; });

// OpenDevice walks the listed order, skipping interfaces that do not qualify or fail to open, and
// keeps the first that opens. The "opened" log shows that "second" was never tried.
TEST(HidMouseDevice, FirstQualifyingInterfaceThatOpensWins)
{
    TableBackend backend;
    backend.interfaces = {
        iface("keyboard", 0x046D, 0xC31C, 0xFF00, 8), iface("gone", 0x258A, 0x1FF0, 0xFF00, 8),
        iface("first", 0x1B80, 0xB412, 0xFF00, 8), iface("second", 0x258A, 0x1FF0, 0xFF00, 8)};
    backend.unopenable = {"gone"};
    HidMouseDevice device(backend);
    ASSERT_TRUE(device.OpenDevice(8));
    EXPECT_EQ(device.openInterface()->path, "first");
    EXPECT_EQ(backend.opened, std::vector<std::string>{"first"});

    // A mouse that is listed but opens nowhere is no missing mouse.
    backend.unopenable = {"gone", "first", "second"};
    // When every qualifying interface refuses, the result is NoAccess naming the first refused
    // path, not the last.
    const Status refused = device.OpenDevice(8);
    EXPECT_EQ(refused.code(), Errc::NoAccess);
    EXPECT_EQ(refused.message(), "gone cannot be opened");

    // Interfaces unplugged since they were listed are no mouse out of reach; one that is
    // there but refuses still is.
    backend.unopenable.clear();
    backend.gone = {"gone", "first", "second"};
    // All paths vanished gives NoMouse, but one refusal among them makes the result NoAccess
    // naming that path, and the device stays closed.
    EXPECT_EQ(device.OpenDevice(8).code(), Errc::NoMouse);
    backend.unopenable = {"second"};
    backend.gone = {"gone", "first"};
    const Status second = device.OpenDevice(8);
    EXPECT_EQ(second.code(), Errc::NoAccess);
    EXPECT_EQ(second.message(), "second cannot be opened");
    EXPECT_FALSE(device.isOpen());
}

// A qualifying interface tagged with the physical mouse it sits on, so that two mice can be told
// apart.
HidInterfaceInfo onMouse(std::string path, std::string mouse, std::size_t length)
{
    HidInterfaceInfo info = iface(std::move(path), 0x258A, 0x1FF0, 0xFF00, length);
    info.physicalDevice = std::move(mouse);
    return info;
}

struct TwoMiceCase {
    const char* name;
    std::vector<HidInterfaceInfo> interfaces;
    std::set<std::string> unopenable;
    std::string settingsPath;  // where report 3 goes; empty: nowhere
    std::string buttonMapPath; // where report 4 goes after it; empty: nowhere
};

// The length-8 open picks the first mouse in physical-path order, not listing order, that also
// lists a 2049 interface. Whether that interface opens is not considered, as the last case shows.
// MouseChoice::Same then opens report 4 only on that mouse and fails rather than switching to
// another.
TEST(HidMouseDevice, BothReportsGoToOneMouseChosenByItsPath)
{
    const TwoMiceCase cases[] = {
        {"listed in reverse",
         {onMouse("b8", "usb1/1-2", 8), onMouse("b2049", "usb1/1-2", 2049),
          onMouse("a8", "usb1/1-1", 8), onMouse("a2049", "usb1/1-1", 2049)},
         {},
         "a8",
         "a2049"},
        {"a complete mouse before an incomplete one",
         {onMouse("a8", "usb1/1-1", 8), onMouse("b8", "usb1/1-2", 8),
          onMouse("b2049", "usb1/1-2", 2049)},
         {},
         "b8",
         "b2049"},
        {"settings interface of the first refused",
         {onMouse("a8", "usb1/1-1", 8), onMouse("a2049", "usb1/1-1", 2049),
          onMouse("b8", "usb1/1-2", 8), onMouse("b2049", "usb1/1-2", 2049)},
         {"a8"},
         "b8",
         "b2049"},
        {"button-map interface of the chosen one refused",
         {onMouse("a8", "usb1/1-1", 8), onMouse("a2049", "usb1/1-1", 2049),
          onMouse("b8", "usb1/1-2", 8), onMouse("b2049", "usb1/1-2", 2049)},
         {"a2049"},
         "a8",
         ""},
    };
    for (const TwoMiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableBackend backend;
        backend.interfaces = c.interfaces;
        backend.unopenable = c.unopenable;
        HidMouseDevice device(backend);
        ASSERT_EQ(device.OpenDevice(8).ok(), !c.settingsPath.empty());
        EXPECT_EQ(device.openInterface()->path, c.settingsPath);
        EXPECT_EQ(device.OpenDevice(2049, MouseChoice::Same).ok(), !c.buttonMapPath.empty());
        if (!c.buttonMapPath.empty()) {
            EXPECT_EQ(device.openInterface()->path, c.buttonMapPath);
        }
    }
}

// Same needs an earlier successful open. Once the interfaces belong to another mouse it fails,
// while a plain 2049 open succeeds on the new one.
TEST(HidMouseDevice, SameMouseIsNothingOnceThatMouseIsGone)
{
    TableBackend backend;
    backend.interfaces = {onMouse("a8", "usb1/1-1", 8), onMouse("a2049", "usb1/1-1", 2049)};
    HidMouseDevice device(backend);
    EXPECT_FALSE(device.OpenDevice(2049, MouseChoice::Same)) << "nothing opened before";
    ASSERT_TRUE(device.OpenDevice(8));
    backend.interfaces = {onMouse("b8", "usb1/1-2", 8), onMouse("b2049", "usb1/1-2", 2049)};
    EXPECT_FALSE(device.OpenDevice(2049, MouseChoice::Same));
    EXPECT_TRUE(device.OpenDevice(2049));
}

// A failed OpenDevice still closes the connection that was open, so openConnections drops to 0.
// CloseDevice also clears openInterface.
TEST(HidMouseDevice, OpeningClosesTheOpenInterfaceEvenWhenNothingQualifies)
{
    TableBackend backend;
    backend.interfaces = {iface("short", 0x258A, 0x1FF0, 0xFF00, 8)};
    HidMouseDevice device(backend);
    ASSERT_TRUE(device.OpenDevice(8));
    EXPECT_FALSE(device.OpenDevice(2049));
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(backend.openConnections, 0);

    ASSERT_TRUE(device.OpenDevice(8));
    device.CloseDevice();
    EXPECT_EQ(backend.openConnections, 0);
    EXPECT_FALSE(device.openInterface().has_value());
}

// With nothing listed the open gives NoMouse, and transfers on the closed device fail;
// GetFeatureReport reports invalid_argument.
TEST(HidMouseDevice, NoMouseLeavesItClosedAndTransfersFail)
{
    TableBackend backend;
    HidMouseDevice device(backend);
    EXPECT_EQ(device.OpenDevice(8).code(), Errc::NoMouse);
    std::array<uint8_t, 8> report{3};
    EXPECT_FALSE(device.SetFeatureReport(report));
    EXPECT_EQ(device.GetFeatureReport(report).code(), std::errc::invalid_argument);
}

// VirtualMouse lists one interface per report length, and each open selects the one matching the
// asked length.
TEST(HidMouseDevice, VirtualMouseOpensTheInterfaceOfTheAskedLength)
{
    VirtualMouse mouse;
    HidMouseDevice device(mouse);
    ASSERT_TRUE(device.OpenDevice(8));
    EXPECT_EQ(device.openInterface()->path, VirtualMouse::kSettingsPath);
    ASSERT_TRUE(device.OpenDevice(2049));
    EXPECT_EQ(device.openInterface()->path, VirtualMouse::kButtonMapPath);
}

// On the 8-byte interface, a 2049-byte report or an empty span is refused before any transfer, as
// the empty transfers() log shows.
TEST(HidMouseDevice, ReportOfAnotherLengthNeverReachesTheMouse)
{
    VirtualMouse mouse;
    HidMouseDevice device(mouse);
    ASSERT_TRUE(device.OpenDevice(8));
    ButtonMapReport big{kButtonMapReportId};
    EXPECT_FALSE(device.SetFeatureReport(big));
    EXPECT_EQ(device.GetFeatureReport(big).code(), std::errc::invalid_argument);
    EXPECT_FALSE(device.SetFeatureReport(std::span<const uint8_t>{}));
    EXPECT_TRUE(mouse.transfers().empty());
}

// Without the button-map interface the 2049 open fails and leaves the device closed, yet a later
// settings open still succeeds.
TEST(HidMouseDevice, MissingButtonMapInterfaceLeavesTheSettingsInterface)
{
    VirtualMouse mouse;
    mouse.setButtonMapInterface(VirtualMouse::ButtonMapInterface::Absent);
    HidMouseDevice device(mouse);
    EXPECT_FALSE(device.OpenDevice(2049));
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(device.OpenDevice(8));
}

} // namespace
} // namespace bexlan
