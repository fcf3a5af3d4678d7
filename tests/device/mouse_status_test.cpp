// What the title bar and bexlanctl say about the mouse, from what enumeration lists. A node
// the user may not open needs another user than root: the device-node tests cover it.
#include "device/mouse_status.h"

#include "device/virtual_mouse.h"

#include <gtest/gtest.h>

namespace bexlan {
namespace {

// Lists what it is given and opens nothing.
class ListingBackend : public HidBackend {
public:
    explicit ListingBackend(std::vector<HidInterfaceInfo> listed) : m_listed(std::move(listed)) {}
    std::vector<HidInterfaceInfo> enumerate() override { return m_listed; }
    Result<std::unique_ptr<HidConnection>> open(const std::string& path) override
    {
        return MakeError(Errc::NoAccess, path + ": opens nothing");
    }
    std::unique_ptr<DeviceEventSource> watchDevices() override { return nullptr; }

private:
    std::vector<HidInterfaceInfo> m_listed;
};

TEST(ProbeMouse, OnlyTheMousesVendorInterfacesCount)
{
    const HidInterfaceInfo vendor{"/dev/null", 0x1B80, 0xB412, 0xFF00, 1, 8, 1, "usb1"};
    HidInterfaceInfo otherPage = vendor;
    otherPage.usagePage = 0x0001;
    HidInterfaceInfo otherMouse = vendor;
    otherMouse.vendorId = 0x046D;
    const struct {
        std::vector<HidInterfaceInfo> listed;
        MouseStatus status;
    } cases[] = {
        {{}, MouseStatus::NoMouse},
        {{otherPage, otherMouse}, MouseStatus::NoMouse},
        {{otherPage, vendor}, MouseStatus::Connected},
        // Opening is not tried: a probe never holds a node a transfer needs.
        {{HidInterfaceInfo{"/dev/hidraw-gone", 0x258A, 0x1FF0, 0xFF00, 1, 2049, 2, "usb1"}},
         MouseStatus::Connected},
    };
    for (const auto& c : cases) {
        ListingBackend backend(c.listed);
        EXPECT_EQ(ProbeMouse(backend), c.status) << c.listed.size();
    }
}

TEST(ProbeMouse, TheVirtualMouseIsThereUntilUnplugged)
{
    VirtualMouse mouse;
    EXPECT_EQ(ProbeMouse(mouse), MouseStatus::Connected);
    mouse.unplug();
    EXPECT_EQ(ProbeMouse(mouse), MouseStatus::NoMouse);
    EXPECT_TRUE(mouse.transfers().empty());
}

} // namespace
} // namespace bexlan
