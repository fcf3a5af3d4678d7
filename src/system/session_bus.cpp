/*
 * Finds the session bus socket from the environment, checks whether it exists, and if nothing is
 * reachable, sets DBUS_SESSION_BUS_ADDRESS in this process to a socket path that is not there.
 * SessionBusReachable builds on SessionBusSocket. PreventSessionBusAutolaunch runs both against
 * the process's own environment before writing the variable with setenv.
 */
#include "system/session_bus.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bexlan {

namespace {

constexpr std::string_view kUnixPath = "unix:path=";

// Unlike SessionBusSocket, this never gives up: without XDG_RUNTIME_DIR it builds the path from
// the real user id, so uid 1000 gives /run/user/1000/bus.
std::filesystem::path runtimeSocket(const EnvironmentLookup& environment)
{
    const std::optional<std::string> runtime = environment("XDG_RUNTIME_DIR");
    if (runtime && !runtime->empty()) {
        return std::filesystem::path(*runtime) / "bus";
    }
    // Where systemd puts the user's runtime folder.
    return std::filesystem::path("/run/user") / std::to_string(getuid()) / "bus";
}

} // namespace

std::optional<std::filesystem::path> SessionBusSocket(const EnvironmentLookup& environment)
{
    const std::optional<std::string> address = environment("DBUS_SESSION_BUS_ADDRESS");
    if (address && !address->empty()) {
        // Only the first of several addresses (";"), and only its path, not its options.
        const std::string first = address->substr(0, address->find(';'));
        // An abstract or TCP address has no file to test, so nullopt leaves the decision to the
        // caller.
        if (!first.starts_with(kUnixPath)) {
            return std::nullopt;
        }
        const std::string path = first.substr(kUnixPath.size());
        // Example: "unix:path=/run/user/1000/bus,guid=ab;tcp:host=x" keeps the first address,
        // drops "unix:path=", then cuts at the comma, giving /run/user/1000/bus.
        return std::filesystem::path(path.substr(0, path.find(',')));
    }
    // Reached only when the address variable is unset or empty.
    const std::optional<std::string> runtime = environment("XDG_RUNTIME_DIR");
    if (!runtime || runtime->empty()) {
        return std::nullopt;
    }
    return std::filesystem::path(*runtime) / "bus";
}

bool SessionBusReachable(const EnvironmentLookup& environment)
{
    const std::optional<std::string> address = environment("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::filesystem::path> socket = SessionBusSocket(environment);
    if (!socket) {
        // No socket to test: reachable only when a non-unix address is set.
        return address && !address->empty();
    }
    // With the error_code overload, a missing path or denied access gives false instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_socket(*socket, error);
}

void PreventSessionBusAutolaunch()
{
    if (SessionBusReachable(ProcessEnvironment)) {
        return;
    }
    const std::optional<std::string> address = ProcessEnvironment("DBUS_SESSION_BUS_ADDRESS");
    if (address && !address->empty()) {
        return; // an address that leads nowhere already fails without starting a bus
    }
    // When XDG_RUNTIME_DIR is set, this is the same path SessionBusReachable just found not to be
    // a socket.
    const std::string unreachable =
        std::string(kUnixPath) + runtimeSocket(ProcessEnvironment).string();
    // Overwrites the variable, but only for libraries that read it after this call.
    setenv("DBUS_SESSION_BUS_ADDRESS", unreachable.c_str(), 1);
}

} // namespace bexlan
