#pragma once

#include "core/result.h"
#include "formats/device_reports.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bexlan {

// The memory of the virtual mouse as a small text file, so it survives between runs and a
// person can read it:
//
//   bexlan-virtual-mouse 1
//   # comment lines and blank lines are ignored
//   report3 0301020004010101
//   report4 0400003000...            (4098 hexadecimal digits)
//
// The first line names the format and its version. Each "reportN" line holds the whole
// report in hexadecimal, report ID first, and must appear exactly once. Lines end in LF
// (CRLF is accepted).
//
// Fault lines make the mouse misbehave, each at most once per kind and report:
//   refuse-sets 3 2              refuse the next 2 sets of report 3 ("always": every one)
//   fail-gets 4 always           fail gets of report 4
//   disconnect-after 3           unplug after 3 more sets or gets (0: unplugged from the start)
//   no-button-map-interface      offer no interface with 2049-byte feature reports
// Counts start again in every process that opens the file; the lines are written back as
// they were read.
struct VirtualMouseMemory {
    SettingsReport settings{};
    ButtonMapReport buttonMap{};
};

// A count of faults that never runs out.
inline constexpr int kAlwaysFaults = std::numeric_limits<int>::max();

struct VirtualMouseFaults {
    std::map<uint8_t, int> refusedSets; // report ID -> count
    std::map<uint8_t, int> failedGets;
    std::optional<int> disconnectAfter;
    bool noButtonMapInterface = false;
};

inline constexpr std::size_t kMaxStateFileBytes = 64 * 1024;

// What a state file holds.
struct VirtualMouseState {
    VirtualMouseMemory memory;
    VirtualMouseFaults faults;
};

std::string FormatVirtualMouseState(const VirtualMouseMemory& memory,
                                    const VirtualMouseFaults& faults = {});

// The whole text, or Errc::Malformed saying what is wrong and on which line.
Result<VirtualMouseState> ParseVirtualMouseState(std::span<const uint8_t> text);

} // namespace bexlan
