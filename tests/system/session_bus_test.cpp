/*
 * Checks how the session bus is found from an environment lookup and how autolaunch is kept off.
 * The fixture makes a temporary folder with a Unix socket named bus bound in it, so that folder
 * stands for a runtime folder with a bus, while its never-created subfolder empty stands for one
 * without. The first test builds environments from maps through lookup; the second changes the
 * real process environment and puts it back at the end.
 */
#include "system/session_bus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace bexlan {
namespace {

class SessionBusTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the array must be writable, and afterwards it
        // holds the new folder's path.
        char pattern[] = "/tmp/bexlan-bus-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (m_dir / "bus").string();
        // Copying at most one byte less than sun_path keeps a zero from the value-initialised
        // address, so the path stays terminated.
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        // Binding creates the socket file m_dir/bus; without it the live folder would hold no bus.
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }
    void TearDown() override
    {
        ::close(m_socket);
        std::filesystem::remove_all(m_dir);
    }

    EnvironmentLookup lookup(std::map<std::string, std::string> values) const
    {
        // The map is captured by value, so the lookup outlives this call; any name not in it reads
        // as unset.
        return [values](std::string_view name) -> std::optional<std::string> {
            const auto found = values.find(std::string(name));
            return found == values.end() ? std::nullopt : std::optional(found->second);
        };
    }

    std::filesystem::path m_dir;
    int m_socket = -1;
};

TEST_F(SessionBusTest, TheBusIsThereOnlyWhereItsSocketIs)
{
    const std::string live = m_dir.string();
    const std::string empty = (m_dir / "empty").string();
    struct Case {
        std::map<std::string, std::string> environment;
        std::optional<std::filesystem::path> socket;
        bool reachable;
    };
    // Each case gives the socket path expected and whether the bus counts as reachable; an
    // address, when set, wins over the runtime folder, and the last two name no socket yet still
    // count as reachable.
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{{"XDG_RUNTIME_DIR", live}}, m_dir / "bus", true},
        {{{"XDG_RUNTIME_DIR", empty}}, std::filesystem::path(empty) / "bus", false},
        {{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + live + "/bus,guid=0123"},
          {"XDG_RUNTIME_DIR", empty}},
         m_dir / "bus",
         true},
        // An address that leads nowhere is no bus, whatever the runtime folder holds.
        {{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + empty + "/bus"}, {"XDG_RUNTIME_DIR", live}},
         std::filesystem::path(empty) / "bus",
         false},
        // Only connecting would tell about other kinds of address.
        {{{"DBUS_SESSION_BUS_ADDRESS", "unix:abstract=/tmp/dbus-x"}}, std::nullopt, true},
        {{{"DBUS_SESSION_BUS_ADDRESS", "tcp:host=localhost,port=1"}}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.socket ? c.socket->string() : "(no socket)"));
        EXPECT_EQ(SessionBusSocket(lookup(c.environment)), c.socket);
        EXPECT_EQ(SessionBusReachable(lookup(c.environment)), c.reachable);
    }
}

TEST_F(SessionBusTest, WithoutABusTheAddressPointsWhereNoneIsStarted)
{
    // Both variables are saved first so they can be restored for later tests.
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> address =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> runtime =
        savedRuntime ? std::optional<std::string>(savedRuntime) : std::nullopt;

    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", (m_dir / "empty").c_str(), 1);
    PreventSessionBusAutolaunch();
    // With no bus found, the address is set to the bus path under the runtime folder.
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                 ("unix:path=" + (m_dir / "empty" / "bus").string()).c_str());
    EXPECT_FALSE(SessionBusReachable(ProcessEnvironment));

    // A bus that is there is left alone.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
    PreventSessionBusAutolaunch();
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);

    if (address)
        setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
    else
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (runtime)
        setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
} // namespace bexlan
