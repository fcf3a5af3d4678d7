#pragma once

#include "support/mouse_descriptors.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The machine as the product sees it, inside a private mount and network namespace: a /sys
// laid out like the kernel's for the mice the test attaches, a /dev whose hidraw nodes are
// files of the FUSE stand-in (hidraw_standin), a /run with udev's control file, and udev
// events sent the way udevd sends them. devnode_main.cpp enters the namespace and mounts the
// empty trees; FakeSystem fills them per test.

namespace bexlan::devnode {

// Why these tests cannot run on this machine; empty when they can.
const std::string& SkipReason();
void SetSkipReason(std::string reason);

// Tests of this folder derive from it: they skip, saying why, where root, /dev/fuse or a
// namespace is missing.
class DevnodeTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!SkipReason().empty())
            GTEST_SKIP() << SkipReason();
    }
};

struct FakeMouse {
    std::string port = "1-1"; // the USB device's name below usb1
    uint16_t vendorId = 0x258A;
    uint16_t productId = 0x1FF0;
    // One hidraw node per interface, numbered on from the mice before.
    std::vector<std::vector<uint8_t>> interfaces = {SettingsInterfaceDescriptor(),
                                                    ButtonMapInterfaceDescriptor()};
};

// One feature request as the stand-in logged it.
struct LoggedRequest {
    std::string direction; // "SET" or "GET"
    std::string node;      // "hidraw0"
    std::size_t length = 0;
    std::string result; // bytes moved, or an errno name
    std::vector<uint8_t> bytes;
};

class FakeSystem {
public:
    struct Options {
        std::vector<FakeMouse> mice = {FakeMouse{}};
        mode_t nodeMode = 0666;
        // Attached when the test starts; otherwise the first replug() attaches them.
        bool plugged = true;
    };

    FakeSystem();
    explicit FakeSystem(Options options);
    ~FakeSystem();
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    static std::string DevicePath(int node) { return "/dev/hidraw" + std::to_string(node); }
    // The USB device of a mouse in /sys, as the product names physical devices.
    std::string usbDevicePath(int mouse) const;

    // The stand-in's own files: the nodes and ctl/.
    const std::filesystem::path& mountPoint() const { return m_mountPoint; }

    // Stores a feature report in node `node` as if it had been set; not logged.
    void preload(int node, std::span<const uint8_t> report);
    std::vector<LoggedRequest> log() const;
    void clearLog();
    // The `request`th feature request from now on finds the mouse unplugged.
    void unplugAt(int request);
    // The mouse is unplugged once the `request`th feature request from now on is answered.
    void unplugAfter(int request);
    // Handles open on `node` now.
    int openHandles(int node) const;

    // As a removal goes: the nodes fail (ENODEV, POLLHUP), then leave /dev and /sys.
    void unplug();
    // The mice come back in /sys and /dev and answer again, their stored reports kept.
    void replug();
    // What udevd broadcasts after handling a hidraw node's "add" or "remove".
    void sendUevent(std::string_view action, int node);

private:
    struct Node {
        int mouse;
        int interface;
        std::string hidDevice; // e.g. "0003:258A:1FF0.0001"
    };

    std::filesystem::path hidrawSysPath(int node) const;
    void layOut();
    void takeAway();
    void writeControl(std::string_view file, std::string_view text) const;
    std::string readControl(std::string_view file) const;

    Options m_options;
    std::vector<Node> m_nodes;
    std::filesystem::path m_mountPoint;
    pid_t m_standin = -1;
    bool m_present = false;
    unsigned m_seqnum = 0;
};

// Hex digits of `bytes`, as the stand-in logs them.
std::string Hex(std::span<const uint8_t> bytes);

struct ProgramRun {
    int status = -1; // exit status; -1 when killed or not started
    std::string out;
    std::string err;
};

// Runs a program and waits for it; it is killed after 30 s.
ProgramRun RunProgram(const std::vector<std::string>& argv);
// The same as another user (uid and gid `user`, no groups) through setpriv. The program is
// copied to a folder that user can reach first, and it gets a home and XDG folders of its own.
ProgramRun RunProgramAs(uid_t user, const std::vector<std::string>& argv);

// The bexlanctl of this build.
std::string BexlanctlPath();

} // namespace bexlan::devnode
