#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "core/result.h"
#include "device/hid_backend.h"
#include "launch/common_options.h"
#include "system/app_paths.h"
#include "system/clock.h"

namespace bexlan {

// Where the virtual mouse keeps its memory: the file --virtual-mouse=STATE names, else
// virtual-mouse.state in the state folder, the same for both programs wherever they run
// from, so one's apply is the other's read; nullopt for the hardware.
std::optional<std::filesystem::path> VirtualMouseStateFile(const CommonOptions& options,
                                                           const AppPaths& paths);

// The file whose lock every transfer holds (TransferLock): for the hardware one in the
// runtime folder, shared by every program of the session; for the virtual mouse one beside
// its state file, shared by every program that uses that file.
std::filesystem::path TransferLockFile(const CommonOptions& options, const AppPaths& paths);

// The mouse the options choose: the hardware through hidapi, or the virtual mouse with its
// state file attached (VirtualMouseStateFile). The error, prefixed "virtual mouse: ", is the
// state file's: Errc::NotCreated for a file or folder that could not be created, the
// reading's error or Errc::Malformed for one that cannot be used.
Result<std::unique_ptr<HidBackend>> OpenMouseBackend(const CommonOptions& options,
                                                     const AppPaths& paths);

// The clock the transfers wait with: the virtual mouse answers at once, so the pauses that a
// real mouse's firmware needs are skipped.
std::unique_ptr<Clock> TransferClock(MouseSource mouse);

} // namespace bexlan
