#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/settings_record.h"
#include "text/language_tables.h"

namespace bexlan {

// What loading a profile had to make up or correct. A file the program wrote needs neither.
struct ProfileRepairs {
    int missing = 0;    // settings the file lacks; they took the factory profile's values
    int outOfRange = 0; // values the file gave that were brought into range
    bool any() const { return missing != 0 || outOfRange != 0; }
    friend bool operator==(const ProfileRepairs&, const ProfileRepairs&) = default;
};

// Where an entry of RegionValues got its value in a load.
enum class EntryOrigin : uint8_t {
    Kept,      // no key holds it (WheelLines, the spare levels): the value from before
    Factory,   // its key is missing: the factory profile's value
    File,      // its own key
    SharedKey, // a key several entries share ("Middle", "Off"), which holds only the last
};
using EntryOrigins = std::array<EntryOrigin, kRegionCount>;

// Makes the loaded record one the window can show and the mouse can take, and counts the
// values of the file that had to change:
// - a function code no menu offers (outside 1..39, or a submenu title) becomes ButtonClose,
//   which is how the mouse took it anyway;
// - a toggle or radio member that is not 0 is 1; levels and colours are clamped (the
//   pointer speed and wheel steps to what a desktop's values give: -1..9 and -1..99);
// - each radio group has exactly one member: those the file gave win over factory and kept
//   ones; of several the first stays; with none the factory's member is chosen (the profile
//   slots may have none, as the factory's do). The page entries are left to the caller.
// A shared key cannot say which of its entries was chosen, so its entries count only when
// their value is out of range.
int RepairLoadedSettings(SettingsRecord& record, const SettingsRecord& factory,
                         const EntryOrigins& origins);

// The counts for the user, "missing settings, given the factory values: 9; values out of
// range, corrected: 1", leaving out a count of 0; "" when nothing was repaired.
std::string ProfileRepairDetails(const ProfileRepairs& repairs, Language language);
// The whole line: AppTextId::ProfileRepaired around the details; "" when nothing was repaired.
std::string DescribeProfileRepairs(const ProfileRepairs& repairs, Language language);

} // namespace bexlan
