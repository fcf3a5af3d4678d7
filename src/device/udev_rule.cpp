/*
 * Builds the udev rules text: two comment lines, then one hidraw rule adding the uaccess tag for
 * each vendor and product ID pairing, with vendors in the outer loop.
 */
#include "device/udev_rule.h"

#include "device/mouse_ids.h"

#include <cstdio>

namespace bexlan {

std::string UdevRuleText()
{
    std::string text =
        "# Bexlan: lets the user at the seat read and write the mouse's HID feature reports\n"
        "# without root.\n";
    for (const uint16_t vendor : kMouseVendorIds) {
        for (const uint16_t product : kMouseProductIds) {
            char line[128];
            // %04x prints four lowercase hex digits, zero-padded, so 0x1a gives 001a; 128 bytes
            // holds the whole line.
            std::snprintf(line, sizeof line,
                          "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", "
                          "ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"\n",
                          vendor, product);
            text += line;
        }
    }
    return text;
}

} // namespace bexlan
