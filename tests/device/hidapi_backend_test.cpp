/*
 * Tests the hidraw backend in four ways: how a /dev/hidraw node maps to its sysfs report
 * descriptor, what enumeration finds on this machine, which error comes back for a node that is
 * absent, and whether the generated udev rule text matches the file the build installs.
 */
#include "device/hidapi_backend.h"

#include "device/udev_rule.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bexlan {
namespace {

TEST(HidapiBackend, DescriptorFileOnlyForHidrawNodes)
{
    EXPECT_EQ(ReportDescriptorFile("/dev/hidraw3"),
              std::filesystem::path("/sys/class/hidraw/hidraw3/device/report_descriptor"));
    EXPECT_EQ(ReportDescriptorFile("/dev/hidraw12"),
              std::filesystem::path("/sys/class/hidraw/hidraw12/device/report_descriptor"));
    // Anything other than /dev/hidraw followed by digits gives no path, including a bare prefix, a
    // traversal, a sign, another device tree, a bus address and an overlong number.
    for (const char* path : {"", "/dev/hidraw", "/dev/hidraw1/../../etc", "/dev/hidraw-1",
                             "/dev/usb/hiddev0", "1-2:1.0", "/dev/hidraw1234567"})
        EXPECT_FALSE(ReportDescriptorFile(path).has_value()) << path;
}

TEST(HidapiBackend, EnumerationListsOnlyWellFormedEntries)
{
    // Whatever this machine has plugged in: every entry has a path, and a feature length only
    // a descriptor can give.
    HidapiBackend backend;
    for (const HidInterfaceInfo& info : backend.enumerate()) {
        EXPECT_FALSE(info.path.empty());
        EXPECT_LE(info.featureReportByteLength, 16384u);
    }
    const auto missing = backend.open("/dev/hidraw-does-not-exist");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.code(), Errc::NoMouse) << "a node that is not there is gone, not refused";
}

TEST(UdevRule, IsTheInstalledFileAndCoversEveryPair)
{
    // The build writes the installed rule from the same table.
    std::ifstream in(BEXLAN_BINARY_DIR "/data/70-bexlan.rules", std::ios::binary);
    ASSERT_TRUE(in) << "the build writes data/70-bexlan.rules";
    // Binary mode keeps line endings as they are, so the comparison is byte for byte.
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(UdevRuleText(), file);
    for (const char* vendor : {"258a", "1b80"})
        for (const char* product : {"1ff0", "b412"}) {
            // Each of the four vendor and product pairs must appear as one whole line, in
            // lowercase hex, with its newline.
            const std::string rule = std::string("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"") +
                                     vendor + "\", ATTRS{idProduct}==\"" + product +
                                     "\", TAG+=\"uaccess\"\n";
            EXPECT_NE(file.find(rule), std::string::npos) << rule;
        }
}

} // namespace
} // namespace bexlan
