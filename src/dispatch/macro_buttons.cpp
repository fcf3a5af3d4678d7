/*
 * Finds which of the mouse buttons are set to the Macro function and what their stored macro image
 * holds. An all-zero image counts as an empty macro, and a library macro is matched by converting
 * it and comparing the result with each button's image. Results are button numbers counted from 1,
 * which ButtonList joins for messages.
 */
#include "dispatch/macro_buttons.h"

#include "core/button_functions.h"
#include "core/key_table.h"
#include "core/regions.h"
#include "formats/macro_conversion.h"
#include "text/app_texts.h"

#include <algorithm>

namespace bexlan {

namespace {

bool isMacroButton(const SettingsRecord& settings, int region)
{
    // The range check comes first, so an out-of-range region gives false instead of indexing
    // RegionValues.
    return region >= 0 && region < kButtonCount &&
           settings.RegionValues[static_cast<std::size_t>(region)] ==
               FunctionCode(ButtonFunction::Macro);
}

} // namespace

bool HoldsEmptyMacro(const SettingsRecord& settings, int region)
{
    if (!isMacroButton(settings, region)) {
        return false;
    }
    const auto& image = settings.MacroImage[static_cast<std::size_t>(region)];
    // An image with every byte zero counts as holding no macro records.
    return std::all_of(image.begin(), image.end(), [](uint8_t byte) { return byte == 0; });
}

std::vector<int> EmptyMacroButtons(const SettingsRecord& settings)
{
    std::vector<int> buttons;
    for (int region = 0; region < kButtonCount; ++region) {
        if (HoldsEmptyMacro(settings, region)) {
            // Stored regions count from 0; the list counts from 1, so region 2 is button 3.
            buttons.push_back(region + 1);
        }
    }
    return buttons;
}

std::vector<int> ButtonsUsingMacro(const SettingsRecord& settings, const MacroRecord& macro)
{
    std::vector<int> buttons;
    // A macro with no events never matches, even a button whose image is all zeros.
    if (macro.eventCount == 0) {
        return buttons;
    }
    const MacroImageConversion converted = ConvertMacroToImage(macro);
    // Pauses alone send nothing: such a macro is on no button, however many are empty.
    if (converted.length == 0) {
        return buttons;
    }
    for (int region = 0; region < kButtonCount; ++region) {
        if (isMacroButton(settings, region) &&
            settings.MacroImage[static_cast<std::size_t>(region)] == converted.image) {
            buttons.push_back(region + 1);
        }
    }
    return buttons;
}

std::string ButtonList(const std::vector<int>& buttons)
{
    std::string text;
    for (int button : buttons) {
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(button);
    }
    return text;
}

} // namespace bexlan
