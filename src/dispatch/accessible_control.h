#pragma once

#include "dispatch/region_table.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bexlan {

// What assistive technology and the keyboard are told about one control a skinned window
// draws. Each window describes its controls with these, without Qt; the gui turns them into
// accessible objects.

enum class ControlRole : uint8_t {
    PageTab,
    PushButton,
    RadioButton,
    CheckBox,
    Slider,
    SpinButton,
    ComboBox, // a button row: its function, and a menu of the others
    List,
    ListItem,
    TextField,
    StaticText,
};

// What can be done to a control through assistive technology.
enum class ControlAction : uint8_t { Press, Toggle, Increase, Decrease, ShowMenu };

struct ControlStates {
    bool focusable = false;
    bool focused = false;
    bool checkable = false;
    bool checked = false;
    bool unavailable = false;
    bool invisible = false; // on a page that is not shown

    friend bool operator==(const ControlStates&, const ControlStates&) = default;
};

// A slider's or stepper's value within its range, and the text the window shows for it.
struct ControlValue {
    int32_t current = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    std::string text;

    friend bool operator==(const ControlValue&, const ControlValue&) = default;
};

// One row of a list control.
struct ControlItem {
    std::string text;
    bool selected = false;

    friend bool operator==(const ControlItem&, const ControlItem&) = default;
};

struct AccessibleControl {
    // The region number in the window's own numbering; ids past the regions name controls
    // without a region (the main window's language choice and mouse status).
    int id = 0;
    ControlRole role = ControlRole::StaticText;
    std::string name;
    // A hint read after the name, such as how to stop recording.
    std::string description;
    ControlStates states;
    std::optional<ControlValue> value;
    std::vector<ControlAction> actions;
    Rect rect{0, 0, 0, 0};
    std::vector<ControlItem> items;

    friend bool operator==(const AccessibleControl&, const AccessibleControl&) = default;
};

// The keys that move through and act on a window's controls, without the platform's codes.
enum class NavKey : uint8_t {
    Tab,
    BackTab,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    Space,
    Enter,
    Menu, // the Menu key and Shift+F10
    NextPage,
    PreviousPage,
    Delete,
};

enum class FocusMove : uint8_t { Next, Previous };

// The stop after (or before) `current` in `stops`, wrapping round; the first (or last) when
// `current` is no stop. `current` itself when `stops` is empty.
int MoveFocus(std::span<const int> stops, int current, FocusMove move);

} // namespace bexlan
