#pragma once

#include <cstdint>

namespace bexlan {

// The mouse's buttons, one bit each, as the mouse's MouseDown and MouseUp records (byte 1) and
// the macro events (data[0]) carry them. The two side buttons are the ones the mouse sends as
// back and forward.
inline constexpr uint8_t kLeftButtonBit = 0x01;
inline constexpr uint8_t kRightButtonBit = 0x02;
inline constexpr uint8_t kMiddleButtonBit = 0x04;
inline constexpr uint8_t kBackButtonBit = 0x08;
inline constexpr uint8_t kForwardButtonBit = 0x10;

} // namespace bexlan
