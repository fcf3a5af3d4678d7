#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/macro_record.h"
#include "core/settings_record.h"

namespace bexlan {

// A macro as the records a button sends: 10-byte device records with button number 0,
// which the report builder fills in.
struct MacroImageConversion {
    std::array<uint8_t, kMacroImageSize> image{};
    int32_t length = 0; // 10 x records written, at most 250
    // Events 0..keptEvents - 1 are sent; the leftOutEvents after them did not fit.
    int keptEvents = 0;
    int leftOutEvents = 0;
};

// The records a macro takes on a button, before any cut: one per event except delays and
// kinds without a record form.
int MacroButtonRecords(const MacroRecord& macro);

// Converts the events 0..eventCount - 1 of `macro`, one record per event except delays,
// which go into bytes 8-9 of the record before them (a delay before the first record is
// dropped; a later delay replaces an earlier one in the same record). Kinds without a
// record form write nothing.
//
// A macro of more than 25 records is cut after the last record, among the first 25, at which
// every key and mouse button pressed so far is released again, so the mouse never ends a
// macro with a key held. What is sent is a prefix of the macro: the events up to that
// record, and the delays right after it.
MacroImageConversion ConvertMacroToImage(const MacroRecord& macro);

// `macro` with a release appended for every key combination and mouse button it presses and
// never lets go of (oldest first released last), so it never ends with something held. A
// press with no slot left for its release is dropped instead.
MacroRecord WithReleasesAtEnd(const MacroRecord& macro);

// The numbers, as the macro lists show them (from 1), of the events a conversion left out:
// "44-84", "84" for one; "" when none was.
std::string LeftOutEventNumbers(const MacroImageConversion& conversion);

// Stores the conversion of `macro` as the MacroImage and MacroImageLength of button
// `buttonIndex` (0..9) and returns it. An index outside 0..9 changes nothing and returns
// an empty conversion.
MacroImageConversion AssignMacroImage(SettingsRecord& settings, int buttonIndex,
                                      const MacroRecord& macro);

} // namespace bexlan
