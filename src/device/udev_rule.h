#pragma once

#include <string>

namespace bexlan {

// The udev rule that gives the user at the seat access to the mouse's hidraw nodes, one line
// per vendor and product pairing of the mouse. The installed 70-bexlan.rules is this text,
// written at build time.
std::string UdevRuleText();

} // namespace bexlan
