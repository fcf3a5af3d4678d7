/*
 * Turns the common options into the mouse to talk to, the lock file transfers share and the clock
 * they wait with. Both OpenMouseBackend and TransferLockFile get the state path from
 * VirtualMouseStateFile, so they agree on one file.
 */
#include "launch/mouse_connection.h"

#include "device/hidapi_backend.h"
#include "device/virtual_mouse.h"

namespace bexlan {

std::optional<std::filesystem::path> VirtualMouseStateFile(const CommonOptions& options,
                                                           const AppPaths& paths)
{
    if (options.mouse == MouseSource::Hardware) {
        return std::nullopt;
    }
    return options.virtualMouseState.value_or(paths.virtualMouseStateFile());
}

std::filesystem::path TransferLockFile(const CommonOptions& options, const AppPaths& paths)
{
    if (const std::optional<std::filesystem::path> state = VirtualMouseStateFile(options, paths)) {
        // The lock sits beside the state file with ".lock" appended; for example, mouse.state
        // gives mouse.state.lock. Programs using different state files therefore do not block each
        // other.
        return state->string() + ".lock";
    }
    return paths.runtimeDirectory() / "mouse.lock";
}

Result<std::unique_ptr<HidBackend>> OpenMouseBackend(const CommonOptions& options,
                                                     const AppPaths& paths)
{
    const std::optional<std::filesystem::path> state = VirtualMouseStateFile(options, paths);
    if (!state) {
        return std::unique_ptr<HidBackend>(std::make_unique<HidapiBackend>());
    }
    // The app's folders are created only when no state file was named, because only the default
    // file lives in them.
    if (!options.virtualMouseState) {
        if (const Status created = paths.ensureWritableDirectories(); !created) {
            return MakeError(Errc::NotCreated, "virtual mouse: " + created.message());
        }
    }
    auto mouse = std::make_unique<VirtualMouse>();
    if (const Status attached = mouse->attachStateFile(*state); !attached) {
        return MakeError(attached.code(), "virtual mouse: " + attached.message());
    }
    return std::unique_ptr<HidBackend>(std::move(mouse));
}

std::unique_ptr<Clock> TransferClock(MouseSource mouse)
{
    if (mouse == MouseSource::Virtual) {
        return std::make_unique<InstantClock>();
    }
    return std::make_unique<SystemClock>();
}

} // namespace bexlan
