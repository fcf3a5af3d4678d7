/*
 * Checks ParseHidId on text of the form bus:vendor:product in hex, and that a live udev monitor
 * can be read without blocking. The table accepts a four-digit bus and eight-digit vendor and
 * product fields whose upper four digits are zero, in either letter case. It rejects empty text, a
 * missing or empty field, a non-hex digit, non-zero upper digits, an overlong field and trailing
 * text.
 */
#include "device/device_monitor.h"

#include <gtest/gtest.h>

namespace bexlan {
namespace {

struct HidIdCase {
    std::string text;
    std::optional<HidId> expected;
};

// Names each case by its quoted text in gtest output.
void PrintTo(const HidIdCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class HidIdParsing : public testing::TestWithParam<HidIdCase> {};

TEST_P(HidIdParsing, ReadsBusVendorAndProduct)
{
    const auto parsed = ParseHidId(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().expected.has_value()) << GetParam().text;
    if (parsed) {
        EXPECT_EQ(parsed->bus, GetParam().expected->bus);
        EXPECT_EQ(parsed->vendorId, GetParam().expected->vendorId);
        EXPECT_EQ(parsed->productId, GetParam().expected->productId);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HidIdParsing,
    testing::Values(HidIdCase{"0003:0000258A:00001FF0", HidId{3, 0x258A, 0x1FF0}},
                    HidIdCase{"0003:00001b80:0000b412", HidId{3, 0x1B80, 0xB412}},
                    HidIdCase{"", std::nullopt}, HidIdCase{"0003:0000258A", std::nullopt},
                    HidIdCase{"0003:0001258A:00001FF0", std::nullopt},
                    HidIdCase{"0003:0000258G:00001FF0", std::nullopt},
                    HidIdCase{"0003::00001FF0", std::nullopt},
                    HidIdCase{"0003:0000258A:00001FF0:", std::nullopt},
                    HidIdCase{"0003:000000000258A:00001FF0", std::nullopt}));

// Skips where no udev monitor can be created. Otherwise readEvents must return at once and report
// only devices carrying one of the two accepted vendor IDs.
TEST(UdevMonitor, ReadingWithNothingPendingDoesNotBlock)
{
    auto monitor = UdevMonitor::Create();
    if (!monitor)
        GTEST_SKIP() << "udev is not available here";
    EXPECT_GE(monitor->fileDescriptor(), 0);
    // Hotplug events for other devices may arrive at any time; only our mouse is reported.
    for (const DeviceEvent& event : monitor->readEvents())
        EXPECT_TRUE(event.vendorId == 0x258A || event.vendorId == 0x1B80);
}

} // namespace
} // namespace bexlan
