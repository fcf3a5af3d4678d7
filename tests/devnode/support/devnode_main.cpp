// The main of the device-node tests. A test program starts on the host, checks that it can
// run (root, /dev/fuse, a new namespace), and runs itself again under
//   unshare --mount --propagation private --net
// There it checks that its mount namespace is really a new one, mounts empty tmpfs trees over
// /sys, /dev and /run, and runs the tests, which fill them. Nothing is mounted on the host.
// Where it cannot run, every test skips with the reason.

#include "support/fake_system.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bexlan::devnode::SetSkipReason;

constexpr const char* kHostNamespace = "BEXLAN_DEVNODE_HOST_MOUNT_NAMESPACE";

std::string mountNamespace()
{
    std::error_code error;
    return fs::read_symlink("/proc/self/ns/mnt", error).string();
}

std::string errnoText()
{
    return std::strerror(errno);
}

[[noreturn]] void die(const std::string& what)
{
    std::fprintf(stderr, "devnode: %s: %s\n", what.c_str(), errnoText().c_str());
    std::exit(1);
}

void mountTmpfs(const char* where, const char* mode)
{
    if (mount("devnode", where, "tmpfs", MS_NOSUID, mode) != 0)
        die(std::string("cannot mount a tmpfs on ") + where);
}

void bindInto(const fs::path& from, const fs::path& to)
{
    std::error_code missing;
    if (!fs::exists(from, missing))
        return;
    if (fs::is_directory(from))
        fs::create_directory(to);
    else
        std::fclose(std::fopen(to.c_str(), "w"));
    if (mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        die("cannot bind " + from.string());
}

// The empty machine the tests fill: /run with udev's control file (without it libudev turns
// its monitor off), a /dev with the usual devices only, an empty /sys, and an environment
// that keeps every program's files inside.
void mountPrivateTrees()
{
    mountTmpfs("/run", "mode=0755");
    fs::create_directories("/run/udev");
    std::fclose(std::fopen("/run/udev/control", "w"));

    const fs::path hostDev = "/run/host-dev";
    fs::create_directory(hostDev);
    if (mount("/dev", hostDev.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        die("cannot bind /dev");
    mountTmpfs("/dev", "mode=0755");
    for (const char* device : {"null", "zero", "full", "random", "urandom", "tty", "fuse", "pts"})
        bindInto(hostDev / device, fs::path("/dev") / device);
    fs::create_directory("/dev/shm");
    mountTmpfs("/dev/shm", "mode=1777");
    umount2(hostDev.c_str(), MNT_DETACH);
    fs::remove(hostDev);

    mountTmpfs("/sys", "mode=0755");
    for (const char* folder : {"/sys/devices", "/sys/bus/usb", "/sys/bus/hid", "/sys/class/hidraw"})
        fs::create_directories(folder);

    fs::create_directories("/run/tmp");
    fs::permissions("/run/tmp", fs::perms::all | fs::perms::sticky_bit);
    fs::create_directories("/run/home/.config");
    fs::create_directories("/run/runtime");
    fs::permissions("/run/runtime", fs::perms::owner_all);
    // libudev checks that /sys is sysfs unless told not to.
    setenv("SYSTEMD_DEVICE_VERIFY_SYSFS", "0", 1);
    setenv("TMPDIR", "/run/tmp", 1);
    setenv("HOME", "/run/home", 1);
    setenv("XDG_CONFIG_HOME", "/run/home/.config", 1);
    setenv("XDG_DATA_HOME", "/run/home/.local/share", 1);
    setenv("XDG_STATE_HOME", "/run/home/.local/state", 1);
    setenv("XDG_CACHE_HOME", "/run/home/.cache", 1);
    setenv("XDG_RUNTIME_DIR", "/run/runtime", 1);
    // The desktop's pointer settings stay untouched.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // The X server's abstract socket is out of reach without the host's network.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        unsetenv(variable);
}

// Empty when a private mount and network namespace can be made here.
std::string namespaceProblem()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(unshare(CLONE_NEWNS | CLONE_NEWNET) == 0 ? 0 : errno);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "cannot fork";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::strerror(WIFEXITED(status) ? WEXITSTATUS(status) : EINVAL);
    return {};
}

// Runs the program again inside the namespace; returns why not when that cannot be done.
std::string reenterInNamespace(const std::vector<std::string>& args)
{
    if (geteuid() != 0)
        return "the device-node tests need root: they mount their own /sys, /dev and /run in "
               "a private namespace";
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0)
        return "the device-node tests need /dev/fuse (" + errnoText() + ")";
    ::close(fuse);
    if (const std::string problem = namespaceProblem(); !problem.empty())
        return "the device-node tests need a private mount and network namespace: " + problem;

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> command = {"unshare", "--mount", "--propagation", "private", "--net",
                                        "--",      self};
    command.insert(command.end(), args.begin() + 1, args.end());
    std::vector<char*> argv;
    for (std::string& arg : command)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    setenv(kHostNamespace, mountNamespace().c_str(), 1);
    execvp(argv[0], argv.data());
    const std::string reason = "the device-node tests need unshare (util-linux): " + errnoText();
    unsetenv(kHostNamespace);
    return reason;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        if (const char* host = std::getenv(kHostNamespace)) {
            // Mounting over /sys in the host's namespace would take the machine's away.
            if (mountNamespace() == host) {
                std::fprintf(stderr, "devnode: still in the host's mount namespace\n");
                return 1;
            }
            mountPrivateTrees();
        } else {
            SetSkipReason(reenterInNamespace(args));
        }
    }
    return RUN_ALL_TESTS();
}
