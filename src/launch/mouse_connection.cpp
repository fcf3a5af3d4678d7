#include "launch/mouse_connection.h"

#include "device/hidapi_backend.h"
#include "device/virtual_mouse.h"

namespace bexlan {

Result<std::unique_ptr<HidBackend>> OpenMouseBackend(const CommonOptions& options,
                                                     const AppPaths& paths, UnnamedState unnamed)
{
    if (options.mouse == MouseSource::Hardware) {
        return std::unique_ptr<HidBackend>(std::make_unique<HidapiBackend>());
    }
    auto mouse = std::make_unique<VirtualMouse>();
    std::optional<std::filesystem::path> state = options.virtualMouseState;
    if (!state && unnamed == UnnamedState::StateFolder) {
        if (const Status created = paths.ensureWritableDirectories(); !created) {
            return MakeError(Errc::NotCreated, "virtual mouse: " + created.message());
        }
        state = paths.virtualMouseStateFile();
    }
    if (state) {
        if (const Status attached = mouse->attachStateFile(*state); !attached) {
            return MakeError(attached.code(), "virtual mouse: " + attached.message());
        }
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
