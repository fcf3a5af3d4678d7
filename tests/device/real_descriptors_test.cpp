// Report descriptors of three real devices, byte for byte, against the lengths Windows'
// HID capabilities report for them (the report-ID byte counted, as hidapi counts it).
#include "device/report_descriptor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bexlan {
namespace {

using Bytes = std::vector<uint8_t>;

// A gaming mouse, 1532:00A3, interface 2: no report IDs, a 90-byte vendor feature report.
// From hidapi's Windows test data, windows/test/data/1532_00A3_0002_0001_real.rpt_desc.
const Bytes kGamingMouse{
    0x05, 0x01,       // Usage Page (0x0001)
    0x09, 0x02,       // Usage (0x02)
    0xA1, 0x01,       // Collection (Application)
    0x09, 0x01,       //   Usage (0x01)
    0xA1, 0x00,       //   Collection (Physical)
    0x05, 0x09,       //     Usage Page (0x0009)
    0x19, 0x01,       //     Usage Minimum (0x01)
    0x29, 0x05,       //     Usage Maximum (0x05)
    0x15, 0x00,       //     Logical Minimum (0)
    0x25, 0x01,       //     Logical Maximum (1)
    0x75, 0x01,       //     Report Size (1)
    0x95, 0x05,       //     Report Count (5)
    0x81, 0x02,       //     Input (Data, Variable, Absolute)
    0x75, 0x01,       //     Report Size (1)
    0x95, 0x03,       //     Report Count (3)
    0x81, 0x03,       //     Input (Constant)
    0x06, 0x00, 0xFF, //     Usage Page (0xFF00)
    0x09, 0x40,       //     Usage (0x40)
    0x75, 0x08,       //     Report Size (8)
    0x95, 0x02,       //     Report Count (2)
    0x15, 0x81,       //     Logical Minimum (-127)
    0x25, 0x7F,       //     Logical Maximum (127)
    0x81, 0x02,       //     Input (Data, Variable, Absolute)
    0x05, 0x01,       //     Usage Page (0x0001)
    0x09, 0x38,       //     Usage (0x38)
    0x15, 0x81,       //     Logical Minimum (-127)
    0x25, 0x7F,       //     Logical Maximum (127)
    0x75, 0x08,       //     Report Size (8)
    0x95, 0x01,       //     Report Count (1)
    0x81, 0x06,       //     Input (Data, Variable, Relative)
    0x09, 0x30,       //     Usage (0x30)
    0x09, 0x31,       //     Usage (0x31)
    0x16, 0x00, 0x80, //     Logical Minimum (-32768)
    0x26, 0xFF, 0x7F, //     Logical Maximum (32767)
    0x75, 0x10,       //     Report Size (16)
    0x95, 0x02,       //     Report Count (2)
    0x81, 0x06,       //     Input (Data, Variable, Relative)
    0xC0,             //   End Collection
    0x06, 0x00, 0xFF, //   Usage Page (0xFF00)
    0x09, 0x02,       //   Usage (0x02)
    0x15, 0x00,       //   Logical Minimum (0)
    0x25, 0x01,       //   Logical Maximum (1)
    0x75, 0x08,       //   Report Size (8)
    0x95, 0x5A,       //   Report Count (90)
    0xB1, 0x01,       //   Feature (Constant)
    0xC0,             // End Collection
};

// A wireless receiver, 046D:C52F, its vendor collection: report 17 in and out.
// From hidapi's Windows test data, windows/test/data/046D_C52F_0002_FF00_real.rpt_desc.
const Bytes kReceiverVendor{
    0x06, 0x00, 0xFF, // Usage Page (0xFF00)
    0x09, 0x02,       // Usage (0x02)
    0xA1, 0x01,       // Collection (Application)
    0x85, 0x11,       //   Report ID (17)
    0x75, 0x08,       //   Report Size (8)
    0x95, 0x13,       //   Report Count (19)
    0x15, 0x00,       //   Logical Minimum (0)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x09, 0x02,       //   Usage (0x02)
    0x81, 0x00,       //   Input (Data, Array, Absolute)
    0x09, 0x02,       //   Usage (0x02)
    0x91, 0x00,       //   Output (Data, Array, Absolute)
    0xC0,             // End Collection
};

// A mouse, 24AE:2015: five top-level collections, report IDs 1-5 and 186. The original
// descriptor as the Linux kernel's drivers/hid/bpf/progs/ quotes it in a comment.
const Bytes kFiveCollectionMouse{
    0x05, 0x01,       // Usage Page (0x0001)
    0x09, 0x02,       // Usage (0x02)
    0xA1, 0x01,       // Collection (Application)
    0x85, 0x01,       //   Report ID (1)
    0x09, 0x01,       //   Usage (0x01)
    0xA1, 0x00,       //   Collection (Physical)
    0x05, 0x09,       //     Usage Page (0x0009)
    0x19, 0x01,       //     Usage Minimum (0x01)
    0x29, 0x03,       //     Usage Maximum (0x03)
    0x15, 0x00,       //     Logical Minimum (0)
    0x25, 0x01,       //     Logical Maximum (1)
    0x75, 0x01,       //     Report Size (1)
    0x95, 0x05,       //     Report Count (5)
    0x81, 0x02,       //     Input (Data, Variable, Absolute)
    0x75, 0x03,       //     Report Size (3)
    0x95, 0x01,       //     Report Count (1)
    0x81, 0x01,       //     Input (Constant)
    0x05, 0x01,       //     Usage Page (0x0001)
    0x09, 0x30,       //     Usage (0x30)
    0x09, 0x31,       //     Usage (0x31)
    0x16, 0x01, 0x80, //     Logical Minimum (-32767)
    0x26, 0xFF, 0x7F, //     Logical Maximum (32767)
    0x75, 0x10,       //     Report Size (16)
    0x95, 0x02,       //     Report Count (2)
    0x81, 0x06,       //     Input (Data, Variable, Relative)
    0x09, 0x38,       //     Usage (0x38)
    0x15, 0x81,       //     Logical Minimum (-127)
    0x25, 0x7F,       //     Logical Maximum (127)
    0x75, 0x08,       //     Report Size (8)
    0x95, 0x01,       //     Report Count (1)
    0x81, 0x06,       //     Input (Data, Variable, Relative)
    0xC0,             //   End Collection
    0xC0,             // End Collection
    0x05, 0x0C,       // Usage Page (0x000C)
    0x09, 0x01,       // Usage (0x01)
    0xA1, 0x01,       // Collection (Application)
    0x85, 0x02,       //   Report ID (2)
    0x75, 0x10,       //   Report Size (16)
    0x95, 0x01,       //   Report Count (1)
    0x15, 0x01,       //   Logical Minimum (1)
    0x26, 0x8C, 0x02, //   Logical Maximum (652)
    0x19, 0x01,       //   Usage Minimum (0x01)
    0x2A, 0x8C, 0x02, //   Usage Maximum (0x28C)
    0x81, 0x00,       //   Input (Data, Array, Absolute)
    0xC0,             // End Collection
    0x05, 0x01,       // Usage Page (0x0001)
    0x09, 0x80,       // Usage (0x80)
    0xA1, 0x01,       // Collection (Application)
    0x85, 0x03,       //   Report ID (3)
    0x09, 0x82,       //   Usage (0x82)
    0x09, 0x81,       //   Usage (0x81)
    0x09, 0x83,       //   Usage (0x83)
    0x15, 0x00,       //   Logical Minimum (0)
    0x25, 0x01,       //   Logical Maximum (1)
    0x19, 0x01,       //   Usage Minimum (0x01)
    0x29, 0x03,       //   Usage Maximum (0x03)
    0x75, 0x01,       //   Report Size (1)
    0x95, 0x03,       //   Report Count (3)
    0x81, 0x02,       //   Input (Data, Variable, Absolute)
    0x95, 0x05,       //   Report Count (5)
    0x81, 0x01,       //   Input (Constant)
    0xC0,             // End Collection
    0x05, 0x01,       // Usage Page (0x0001)
    0x09, 0x00,       // Usage (0x00)
    0xA1, 0x01,       // Collection (Application)
    0x85, 0x05,       //   Report ID (5)
    0x06, 0x00, 0xFF, //   Usage Page (0xFF00)
    0x09, 0x01,       //   Usage (0x01)
    0x15, 0x81,       //   Logical Minimum (-127)
    0x25, 0x7F,       //   Logical Maximum (127)
    0x75, 0x08,       //   Report Size (8)
    0x95, 0x07,       //   Report Count (7)
    0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
    0xC0,             // End Collection
    0x06, 0x00, 0xFF, // Usage Page (0xFF00)
    0x09, 0x0E,       // Usage (0x0E)
    0xA1, 0x01,       // Collection (Application)
    0x85, 0xBA,       //   Report ID (186)
    0x95, 0x1F,       //   Report Count (31)
    0x75, 0x08,       //   Report Size (8)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x15, 0x00,       //   Logical Minimum (0)
    0x09, 0x01,       //   Usage (0x01)
    0x91, 0x02,       //   Output (Data, Variable, Absolute)
    0x85, 0xBA,       //   Report ID (186)
    0x95, 0x1F,       //   Report Count (31)
    0x75, 0x08,       //   Report Size (8)
    0x26, 0xFF, 0x00, //   Logical Maximum (255)
    0x15, 0x00,       //   Logical Minimum (0)
    0x09, 0x01,       //   Usage (0x01)
    0x81, 0x02,       //   Input (Data, Variable, Absolute)
    0xC0,             // End Collection
};

struct Expected {
    uint16_t usagePage;
    uint16_t usage;
    std::size_t input;
    std::size_t output;
    std::size_t feature;
};

struct RealDescriptor {
    const char* name;
    const Bytes* bytes;
    std::vector<Expected> collections;
};

TEST(RealDescriptors, GiveTheLengthsWindowsReports)
{
    const RealDescriptor cases[] = {
        {"gaming mouse 1532:00A3", &kGamingMouse, {{0x0001, 0x0002, 9, 0, 91}}},
        {"receiver 046D:C52F", &kReceiverVendor, {{0xFF00, 0x0002, 20, 20, 0}}},
        {"mouse 24AE:2015",
         &kFiveCollectionMouse,
         {{0x0001, 0x0002, 7, 0, 0},
          {0x000C, 0x0001, 3, 0, 0},
          {0x0001, 0x0080, 2, 0, 0},
          {0x0001, 0x0000, 0, 0, 8},
          {0xFF00, 0x000E, 32, 32, 0}}},
    };
    for (const RealDescriptor& c : cases) {
        // Also with the zero padding some devices send after the last End Collection.
        const Bytes padded = [&] {
            Bytes bytes = *c.bytes;
            bytes.insert(bytes.end(), {0x00, 0x00});
            return bytes;
        }();
        for (const Bytes* bytes : {c.bytes, &padded}) {
            SCOPED_TRACE(std::string(c.name) + (bytes == &padded ? ", padded" : ""));
            const Result<std::vector<TopLevelCollection>> parsed = ParseReportDescriptor(*bytes);
            ASSERT_TRUE(parsed) << parsed.message();
            ASSERT_EQ(parsed->size(), c.collections.size());
            for (std::size_t i = 0; i < c.collections.size(); ++i) {
                SCOPED_TRACE(i);
                const TopLevelCollection& got = (*parsed)[i];
                const Expected& want = c.collections[i];
                EXPECT_EQ(got.usagePage, want.usagePage);
                EXPECT_EQ(got.usage, want.usage);
                EXPECT_EQ(got.inputReportByteLength, want.input);
                EXPECT_EQ(got.outputReportByteLength, want.output);
                EXPECT_EQ(got.featureReportByteLength, want.feature);
            }
        }
    }
}

} // namespace
} // namespace bexlan
