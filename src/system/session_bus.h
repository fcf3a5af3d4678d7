#pragma once

#include "system/app_paths.h"

#include <filesystem>
#include <optional>

namespace bexlan {

// The D-Bus session bus of the desktop, without ever starting one. Where none can be reached,
// the D-Bus libraries of the toolkit and of GSettings each start a bus of their own
// ("dbus-launch --autolaunch"), which stays behind after the program ends.

// The socket of the session bus: the one DBUS_SESSION_BUS_ADDRESS names when it is a
// "unix:path=" address, else $XDG_RUNTIME_DIR/bus when no address is set. nullopt for an
// address of another kind (an abstract socket, TCP) and without both variables.
std::optional<std::filesystem::path> SessionBusSocket(const EnvironmentLookup& environment);

// Whether a session bus is there: its socket exists, or an address of another kind is set,
// which only connecting would tell.
bool SessionBusReachable(const EnvironmentLookup& environment);

// Where no session bus is reachable, points DBUS_SESSION_BUS_ADDRESS of this process at the
// session's socket that is not there, so that connecting fails at once instead of starting a
// bus. Call before the toolkit starts; SessionBusReachable stays false afterwards.
void PreventSessionBusAutolaunch();

} // namespace bexlan
