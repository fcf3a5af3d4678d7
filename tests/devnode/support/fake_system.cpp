#include "support/fake_system.h"

#include <fcntl.h>
#include <linux/netlink.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace bexlan::devnode {

namespace fs = std::filesystem;

namespace {

const fs::path kUsbBus = "/sys/devices/pci0000:00/0000:00:14.0/usb1";
constexpr int kHidrawMajor = 241;

// A function-local static, so the reason is created on first use whichever caller comes first.
std::string& skipReason()
{
    static std::string reason;
    return reason;
}

// Appends the text for the errno left by the last failing call, so it must be called straight
// after that call.
[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

void writeFile(const fs::path& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Links as the kernel makes them: relative to the link's folder.
void link(const fs::path& target, const fs::path& at)
{
    // Example: a target of /sys/bus/usb and a link at kUsbBus/1-1/subsystem gives a path of "../"
    // repeats up to / followed by sys/bus/usb.
    fs::create_symlink(target.lexically_relative(at.parent_path()), at);
}

// Always four digits: hex4(0x258A, true) gives "258A" and hex4(1, true) gives "0001". Values above
// 0xFFFF print more digits and are cut to seven by the buffer.
std::string hex4(unsigned value, bool upper = false)
{
    char text[8];
    std::snprintf(text, sizeof text, upper ? "%04X" : "%04x", value);
    return text;
}

std::vector<uint8_t> fromHex(std::string_view text)
{
    std::vector<uint8_t> bytes;
    // Reads two digits at a time, so a trailing odd digit is dropped. std::stoi throws on a pair
    // with no hex digit.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(
            static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// udevd's hash of the subsystem in its messages (MurmurHash2, seed 0), which the monitor's
// socket filter compares.
uint32_t murmurHash2(std::string_view text)
{
    constexpr uint32_t m = 0x5bd1e995;
    // Starts from the length, mixes each 4-byte little-endian block, then mixes the 1 to 3
    // leftover bytes. "hidraw" (6 bytes) takes one block, then case 2 for "aw".
    uint32_t h = static_cast<uint32_t>(text.size());
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        uint32_t k = static_cast<uint8_t>(text[i]) | static_cast<uint8_t>(text[i + 1]) << 8 |
                     static_cast<uint8_t>(text[i + 2]) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(text[i + 3])) << 24;
        k *= m;
        k ^= k >> 24;
        k *= m;
        h *= m;
        h ^= k;
    }
    switch (text.size() - i) {
    case 3:
        h ^= static_cast<uint32_t>(static_cast<uint8_t>(text[i + 2])) << 16;
        [[fallthrough]];
    case 2:
        h ^= static_cast<uint32_t>(static_cast<uint8_t>(text[i + 1])) << 8;
        [[fallthrough]];
    case 1:
        h ^= static_cast<uint8_t>(text[i]);
        h *= m;
    }
    // The final avalanche runs on every input, including the empty one, where h starts at 0.
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

// The header udevd puts before the properties of each message it broadcasts.
struct UdevMessageHeader {
    // Filled with "libudev" plus its terminating NUL, which takes all 8 bytes.
    char prefix[8];
    uint32_t magic; // big-endian
    uint32_t headerSize;
    uint32_t propertiesOffset;
    uint32_t propertiesLength;
    uint32_t subsystemHash; // big-endian
    uint32_t devtypeHash;
    uint32_t tagBloomHigh;
    uint32_t tagBloomLow;
};

// Copies the current environment, drops each entry whose name one of the changes sets, and appends
// the changes. Example: with {"HOME=/x"} the old HOME is dropped and HOME=/x comes last.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& change : changes)
            replaced = replaced || change.substr(0, change.find('=')) == name;
        if (!replaced)
            result.emplace_back(text);
    }
    result.insert(result.end(), changes.begin(), changes.end());
    return result;
}

// The pointers point into `strings`, so that vector must outlive the result and must not grow. The
// trailing nullptr ends the exec argument list.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

std::string readWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The counter gives each call its own run-N.out and run-N.err in the temp folder. The files are
// removed after reading.
ProgramRun run(std::vector<std::string> argv, std::vector<std::string> environment)
{
    static int runs = 0;
    const fs::path base = fs::temp_directory_path() / ("run-" + std::to_string(++runs));
    const fs::path outFile = base.string() + ".out";
    const fs::path errFile = base.string() + ".err";
    // O_CLOEXEC keeps these descriptors out of the child program. dup2 clears that flag on
    // descriptors 1 and 2, so they survive the exec.
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || err < 0)
        fail("cannot create " + outFile.string());
    std::vector<char*> args = pointers(argv);
    std::vector<char*> env = pointers(environment);

    const pid_t child = fork();
    if (child == 0) {
        // Standard input is /dev/null, so a program that reads it sees end of input rather than
        // the test's terminal.
        const int nothing = ::open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        dup2(out, 1);
        dup2(err, 2);
        execvpe(args[0], args.data(), env.data());
        // 127 is the status left when execvpe fails, for example when the program is not on PATH.
        _exit(127);
    }
    ::close(out);
    ::close(err);
    ProgramRun result;
    // When fork fails, the result keeps status -1 and empty output.
    if (child < 0)
        return result;
    int status = 0;
    // Generous for a sanitizer build on a loaded machine; it ends when the program does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Polls every 5 ms instead of blocking, so the deadline can be checked. On timeout the child
    // gets SIGKILL and is then reaped.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A killed or signalled child reports -1 rather than a signal number.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readWhole(outFile);
    result.err = readWhole(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return result;
}

} // namespace

const std::string& SkipReason()
{
    return skipReason();
}

void SetSkipReason(std::string reason)
{
    skipReason() = std::move(reason);
}

std::string Hex(std::span<const uint8_t> bytes)
{
    // Two lowercase digits per byte, high nibble first. {0x0A, 0xFF} gives "0aff".
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

FakeSystem::FakeSystem() : FakeSystem(Options{}) {}

FakeSystem::FakeSystem(Options options) : m_options(std::move(options))
{
    // Both counters are shared by every FakeSystem in the process. Each instance therefore gets a
    // new mount point, and HID device suffixes keep counting up across instances.
    static int instances = 0;
    static int hidDevices = 0;
    // Nodes are numbered mouse by mouse, interface by interface: two mice with two interfaces each
    // give nodes 0 to 3, and node 2 is mouse 1, interface 0.
    for (int m = 0; m < static_cast<int>(m_options.mice.size()); ++m) {
        const FakeMouse& mouse = m_options.mice[static_cast<std::size_t>(m)];
        for (int i = 0; i < static_cast<int>(mouse.interfaces.size()); ++i)
            m_nodes.push_back({m, i,
                               "0003:" + hex4(mouse.vendorId, true) + ":" +
                                   hex4(mouse.productId, true) + "." + hex4(++hidDevices, true)});
    }
    m_mountPoint = "/run/standin-" + std::to_string(++instances);
    fs::create_directories(m_mountPoint);

    // The "0" after --mode holds a place that the octal node mode replaces. A mode of 0666 becomes
    // "666".
    std::vector<std::string> args = {BEXLAN_HIDRAW_STANDIN, "--mode", "0", m_mountPoint.string()};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", static_cast<unsigned>(m_options.nodeMode));
    args[2] = mode;
    // One argument per node, such as "hidraw0:3:258a:1ff0:" followed by the descriptor in hex,
    // with lowercase ids.
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
        const FakeMouse& mouse = m_options.mice[static_cast<std::size_t>(m_nodes[n].mouse)];
        args.push_back("hidraw" + std::to_string(n) + ":3:" + hex4(mouse.vendorId) + ":" +
                       hex4(mouse.productId) + ":" +
                       Hex(mouse.interfaces[static_cast<std::size_t>(m_nodes[n].interface)]));
    }
    std::vector<char*> argv = pointers(args);
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        fail("pipe");
    m_standin = fork();
    if (m_standin == 0) {
        // The stand-in keeps the namespace alive: it must not outlive the test.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(ready[1], 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ::close(ready[1]);
    pollfd waiting{ready[0], POLLIN, 0};
    char line[16] = {};
    // Started only when exactly "ready\n" arrives within 60 s. A short read or other text counts
    // as a failed start.
    const bool started = poll(&waiting, 1, 60000) == 1 && read(ready[0], line, 6) == 6 &&
                         std::string_view(line, 6) == "ready\n";
    ::close(ready[0]);
    if (!started)
        throw std::runtime_error("hidraw_standin did not start");
    if (m_options.plugged)
        layOut();
    else
        writeControl("plugged", "0");
}

FakeSystem::~FakeSystem()
{
    if (m_present)
        takeAway();
    if (m_standin > 0) {
        kill(m_standin, SIGTERM);
        int status = 0;
        waitpid(m_standin, &status, 0);
    }
    std::error_code ignored;
    // The error_code form keeps the destructor from throwing if the folder is busy or already
    // gone.
    fs::remove(m_mountPoint, ignored);
}

std::string FakeSystem::usbDevicePath(int mouse) const
{
    return (kUsbBus / m_options.mice[static_cast<std::size_t>(mouse)].port).string();
}

fs::path FakeSystem::hidrawSysPath(int node) const
{
    const Node& n = m_nodes[static_cast<std::size_t>(node)];
    const std::string& port = m_options.mice[static_cast<std::size_t>(n.mouse)].port;
    // Example: port "1-1", interface 0, node 0 gives
    // kUsbBus/1-1/1-1:1.0/0003:258A:1FF0.0001/hidraw/hidraw0.
    return kUsbBus / port / (port + ":1." + std::to_string(n.interface)) / n.hidDevice / "hidraw" /
           ("hidraw" + std::to_string(node));
}

void FakeSystem::layOut()
{
    // The USB device folders come first, because each interface folder lies below its device's
    // folder.
    for (std::size_t m = 0; m < m_options.mice.size(); ++m) {
        const FakeMouse& mouse = m_options.mice[m];
        const fs::path usb = kUsbBus / mouse.port;
        const std::string ids = hex4(mouse.vendorId) + "/" + hex4(mouse.productId) + "/100";
        fs::create_directories(usb);
        writeFile(usb / "uevent", "DEVTYPE=usb_device\nDRIVER=usb\nPRODUCT=" + ids +
                                      "\nTYPE=0/0/0\nBUSNUM=001\nDEVNUM=00" +
                                      std::to_string(m + 2) + "\n");
        writeFile(usb / "idVendor", hex4(mouse.vendorId) + "\n");
        writeFile(usb / "idProduct", hex4(mouse.productId) + "\n");
        writeFile(usb / "manufacturer", "Stand-in\n");
        writeFile(usb / "product", "Stand-in Mouse\n");
        writeFile(usb / "bcdDevice", "0100\n");
        link("/sys/bus/usb", usb / "subsystem");
    }
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
        const Node& node = m_nodes[n];
        const FakeMouse& mouse = m_options.mice[static_cast<std::size_t>(node.mouse)];
        const fs::path hidraw = hidrawSysPath(static_cast<int>(n));
        // Walks up from .../hidraw/hidrawN to the HID device, then to the USB interface.
        const fs::path hid = hidraw.parent_path().parent_path();
        const fs::path interface = hid.parent_path();
        fs::create_directories(hidraw);
        writeFile(interface / "uevent", "DEVTYPE=usb_interface\nDRIVER=usbhid\nINTERFACE=3/0/0\n");
        // Written with one leading zero, so interface 0 reads "00".
        writeFile(interface / "bInterfaceNumber", "0" + std::to_string(node.interface) + "\n");
        writeFile(interface / "bInterfaceClass", "03\n");
        link("/sys/bus/usb", interface / "subsystem");

        writeFile(hid / "uevent",
                  "DRIVER=hid-generic\nHID_ID=0003:0000" + hex4(mouse.vendorId, true) + ":0000" +
                      hex4(mouse.productId, true) +
                      "\nHID_NAME=Stand-in Mouse\nHID_PHYS=usb-0000:00:14.0-" + mouse.port +
                      "/input" + std::to_string(node.interface) + "\nHID_UNIQ=\n");
        const auto& descriptor = mouse.interfaces[static_cast<std::size_t>(node.interface)];
        writeFile(
            hid / "report_descriptor",
            std::string_view(reinterpret_cast<const char*>(descriptor.data()), descriptor.size()));
        link("/sys/bus/hid", hid / "subsystem");

        const std::string name = "hidraw" + std::to_string(n);
        // MINOR equals the node index, matching the "dev" file and /dev/hidrawN.
        writeFile(hidraw / "uevent", "MAJOR=" + std::to_string(kHidrawMajor) + "\nMINOR=" +
                                         std::to_string(n) + "\nDEVNAME=" + name + "\n");
        writeFile(hidraw / "dev", std::to_string(kHidrawMajor) + ":" + std::to_string(n) + "\n");
        link(hid, hidraw / "device");
        link("/sys/class/hidraw", hidraw / "subsystem");
        link(hidraw, fs::path("/sys/class/hidraw") / name);

        const std::string devnode = DevicePath(static_cast<int>(n));
        writeFile(devnode, "");
        if (mount((m_mountPoint / name).c_str(), devnode.c_str(), nullptr, MS_BIND, nullptr) != 0)
            fail("cannot bind " + devnode);
    }
    // Set only after every node is bound. A throw part way leaves it false, and the destructor
    // then skips takeAway.
    m_present = true;
}

void FakeSystem::takeAway()
{
    for (std::size_t n = 0; n < m_nodes.size(); ++n) {
        const std::string devnode = DevicePath(static_cast<int>(n));
        // MNT_DETACH lets the unmount succeed even while the program under test still holds the
        // node open.
        umount2(devnode.c_str(), MNT_DETACH);
        fs::remove(devnode);
        fs::remove(fs::path("/sys/class/hidraw") / ("hidraw" + std::to_string(n)));
    }
    for (const FakeMouse& mouse : m_options.mice)
        fs::remove_all(kUsbBus / mouse.port);
    m_present = false;
}

void FakeSystem::writeControl(std::string_view file, std::string_view text) const
{
    const fs::path path = m_mountPoint / "ctl" / std::string(file);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open " + path.string());
    // A partial or refused write throws, with errno from the write.
    const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
    if (written != static_cast<ssize_t>(text.size()))
        fail("the stand-in refused " + path.string());
}

std::string FakeSystem::readControl(std::string_view file) const
{
    return readWhole(m_mountPoint / "ctl" / std::string(file));
}

void FakeSystem::preload(int node, std::span<const uint8_t> report)
{
    writeControl("preload", "hidraw" + std::to_string(node) + " " + Hex(report) + "\n");
}

std::vector<LoggedRequest> FakeSystem::log() const
{
    std::vector<LoggedRequest> entries;
    std::istringstream lines(readControl("log"));
    std::string line;
    // Each line is "direction node length result hex". Lines of any other direction are skipped,
    // and a missing hex field leaves bytes empty.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        LoggedRequest entry;
        std::string hex;
        fields >> entry.direction >> entry.node >> entry.length >> entry.result >> hex;
        if (entry.direction == "SET" || entry.direction == "GET") {
            entry.bytes = fromHex(hex);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

void FakeSystem::clearLog()
{
    writeControl("log", "\n");
}

void FakeSystem::unplugAt(int request)
{
    writeControl("unplug_at", std::to_string(request));
}

void FakeSystem::unplugAfter(int request)
{
    writeControl("unplug_after", std::to_string(request));
}

int FakeSystem::openHandles(int node) const
{
    std::istringstream lines(readControl("opens"));
    std::string name;
    int count = 0;
    // The file holds pairs of name and count. -1 means the node is not listed.
    while (lines >> name >> count)
        if (name == "hidraw" + std::to_string(node))
            return count;
    return -1;
}

void FakeSystem::unplug()
{
    writeControl("plugged", "0");
    if (m_present)
        takeAway();
}

void FakeSystem::replug()
{
    writeControl("plugged", "1");
    if (!m_present)
        layOut();
}

void FakeSystem::sendUevent(std::string_view action, int node)
{
    // DEVPATH is the sysfs path without its leading "/sys", as udev reports it.
    const std::string devpath = hidrawSysPath(node).string().substr(std::strlen("/sys"));
    std::string properties;
    // Properties are NUL-separated. SEQNUM rises by one per event of this instance, starting at 1.
    for (const std::string& property :
         {"ACTION=" + std::string(action), "DEVPATH=" + devpath, std::string("SUBSYSTEM=hidraw"),
          "DEVNAME=" + DevicePath(node), "MAJOR=" + std::to_string(kHidrawMajor),
          "MINOR=" + std::to_string(node), "SEQNUM=" + std::to_string(++m_seqnum)}) {
        properties += property;
        properties += '\0';
    }
    UdevMessageHeader header{};
    std::memcpy(header.prefix, "libudev", 8);
    // Only the magic and the subsystem hash are big-endian. The sizes stay in host order, and the
    // devtype hash and tag bloom stay zero.
    header.magic = htobe32(0xfeedcafe);
    header.headerSize = sizeof header;
    header.propertiesOffset = sizeof header;
    header.propertiesLength = static_cast<uint32_t>(properties.size());
    header.subsystemHash = htobe32(murmurHash2("hidraw"));

    // A fresh unbound socket per event: the kernel picks its port, and the message goes to
    // multicast group 2 only.
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (fd < 0)
        fail("netlink socket");
    sockaddr_nl to{};
    to.nl_family = AF_NETLINK;
    to.nl_groups = 2; // udevd's group; the kernel's own messages go to group 1
    // The header and the properties go as two pieces of one datagram, so propertiesOffset equals
    // the header size.
    iovec parts[2] = {{&header, sizeof header}, {properties.data(), properties.size()}};
    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = sizeof to;
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    const ssize_t sent = sendmsg(fd, &message, 0);
    ::close(fd);
    if (sent < 0)
        fail("cannot send the udev event");
}

ProgramRun RunProgram(const std::vector<std::string>& argv)
{
    return run(argv, environmentWith({}));
}

ProgramRun RunProgramAs(uid_t user, const std::vector<std::string>& argv)
{
    const fs::path base = "/run/user-" + std::to_string(user);
    const fs::path home = base / "home";
    // The program is copied under /run/user-N once. A later call with the same user and file name
    // reuses the existing copy.
    const fs::path program = base / fs::path(argv.at(0)).filename();
    fs::create_directories(home);
    if (!fs::exists(program))
        fs::copy_file(argv[0], program);
    // The base folder becomes 0755, so the other user can reach the copy. The home folder is
    // chowned to that user so the program can write there.
    fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    if (chown(home.c_str(), user, user) != 0)
        fail("chown " + home.string());
    const std::string id = std::to_string(user);
    // setpriv sets the real and effective uid and gid to `user` and clears supplementary groups
    // before running the copy with the remaining arguments.
    std::vector<std::string> command = {
        "setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--", program.string()};
    command.insert(command.end(), argv.begin() + 1, argv.end());
    // Each XDG folder points under the private home, so the run touches none of the test's own
    // settings.
    return run(command, environmentWith({"HOME=" + home.string(),
                                         "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                         "XDG_DATA_HOME=" + (home / ".local/share").string(),
                                         "XDG_STATE_HOME=" + (home / ".local/state").string(),
                                         "XDG_CACHE_HOME=" + (home / ".cache").string(),
                                         "XDG_RUNTIME_DIR=" + home.string()}));
}

std::string BexlanctlPath()
{
    return BEXLAN_BEXLANCTL;
}

} // namespace bexlan::devnode
