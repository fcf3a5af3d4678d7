#pragma once

#include <cstdint>
#include <vector>

namespace bexlan {

// The report descriptors of the mouse's two vendor interfaces: report 3 of 8 bytes and
// report 4 of 2049 bytes (ID byte included), each in a 0xFF00 application collection.

inline std::vector<uint8_t> SettingsInterfaceDescriptor()
{
    return {
        0x06, 0x00, 0xFF, // Usage Page (Vendor 0xFF00)
        0x09, 0x01,       // Usage (1)
        0xA1, 0x01,       // Collection (Application)
        0x85, 0x03,       //   Report ID (3)
        0x15, 0x00,       //   Logical Minimum (0)
        0x26, 0xFF, 0x00, //   Logical Maximum (255)
        0x75, 0x08,       //   Report Size (8)
        0x95, 0x07,       //   Report Count (7): 8 bytes with the ID
        0x09, 0x01,       //   Usage (1)
        0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
        0xC0,             // End Collection
    };
}

inline std::vector<uint8_t> ButtonMapInterfaceDescriptor()
{
    return {
        0x06, 0x00, 0xFF, // Usage Page (Vendor 0xFF00)
        0x09, 0x02,       // Usage (2)
        0xA1, 0x01,       // Collection (Application)
        0x85, 0x04,       //   Report ID (4)
        0x15, 0x00,       //   Logical Minimum (0)
        0x26, 0xFF, 0x00, //   Logical Maximum (255)
        0x75, 0x08,       //   Report Size (8)
        0x96, 0x00, 0x08, //   Report Count (2048): 2049 bytes with the ID
        0x09, 0x02,       //   Usage (2)
        0xB1, 0x02,       //   Feature (Data, Variable, Absolute)
        0xC0,             // End Collection
    };
}

} // namespace bexlan
