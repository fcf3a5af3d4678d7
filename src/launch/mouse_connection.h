#pragma once

#include <memory>

#include "core/result.h"
#include "device/hid_backend.h"
#include "launch/common_options.h"
#include "system/app_paths.h"
#include "system/clock.h"

namespace bexlan {

// Where the virtual mouse keeps its memory when --virtual-mouse names no state file.
enum class UnnamedState {
    // Nowhere: it starts from the factory settings every run (the window's trial mode).
    InMemory,
    // virtual-mouse.state in the state folder, so one command's apply is the next one's read.
    StateFolder,
};

// The mouse the options choose: the hardware through hidapi, or the virtual mouse with its
// state file attached. The error, prefixed "virtual mouse: ", is the state file's:
// Errc::NotCreated for a file or folder that could not be created, the reading's error or
// Errc::Malformed for one that cannot be used.
Result<std::unique_ptr<HidBackend>> OpenMouseBackend(const CommonOptions& options,
                                                     const AppPaths& paths, UnnamedState unnamed);

// The clock the transfers wait with: the virtual mouse answers at once, so the pauses that a
// real mouse's firmware needs are skipped.
std::unique_ptr<Clock> TransferClock(MouseSource mouse);

} // namespace bexlan
