// The stand-in itself: its nodes must answer the hidraw calls as the kernel does for a device
// that stores what it is given, or the tests of the product prove nothing.

#include "support/fake_system.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace bexlan::devnode {
namespace {

using StandinTest = DevnodeTest;

// A node opened the way hidapi opens it.
class OpenNode {
public:
    // Builds the path as the mount point plus "hidraw" and the node number, and always adds
    // O_CLOEXEC. On failure m_fd is -1 and the body does nothing more, so errno from open() is
    // still there for the caller to check.
    explicit OpenNode(const FakeSystem& system, int node, int flags = O_RDWR)
        : m_fd(::open((system.mountPoint() / ("hidraw" + std::to_string(node))).c_str(),
                      flags | O_CLOEXEC))
    {
    }
    // Only a descriptor that opened is closed, so a failed open is harmless to destroy.
    ~OpenNode()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copying is forbidden so that two objects never close the same descriptor.
    OpenNode(const OpenNode&) = delete;
    OpenNode& operator=(const OpenNode&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// An ioctl's result: the byte count, or -errno.
int call(int fd, unsigned long request, void* argument)
{
    // errno is read straight after ioctl(), before any other call can overwrite it. For example, a
    // stalled request yields -EPIPE and a 4-byte get yields 4.
    const int result = ioctl(fd, request, argument);
    return result < 0 ? -errno : result;
}

enum class Request { Set, Get };

// One feature request, with the outcome and buffer contents it must produce.
struct FeatureCase {
    const char* name;
    int node;
    Request request;
    std::vector<uint8_t> bytes; // what is passed; its size is the length in the request
    int result;                 // byte count or -errno
    std::vector<uint8_t> back;  // the start of the buffer afterwards
};

// The cases run in order against one system, so the 2049-byte set on node 1 is what the following
// get reads back. Log entry i therefore belongs to case i.
TEST_F(StandinTest, FeatureRequestsAnswerAsTheKernelDoes)
{
    FakeSystem system;
    // Report 3 on node 0 holds these 8 bytes, and 8 is the length a set must match. So a 4-byte
    // get returns 4 bytes, {3,1,2,3}. A 12-byte get returns 8 and leaves the first 0xEE untouched
    // at index 8.
    const std::vector<uint8_t> stored = {3, 1, 2, 3, 4, 5, 6, 7};
    std::vector<uint8_t> full4(2049, 0x5A);
    full4[0] = 4;
    std::vector<uint8_t> ask4(2049, 0);
    ask4[0] = 4;
    const FeatureCase cases[] = {
        {"get of the declared length", 0, Request::Get, {3, 0, 0, 0, 0, 0, 0, 0}, 8, stored},
        {"short get returns what fits", 0, Request::Get, {3, 0, 0, 0}, 4, {3, 1, 2, 3}},
        {"long get returns the declared length",
         0,
         Request::Get,
         {3, 0, 0, 0, 0, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE},
         8,
         {3, 1, 2, 3, 4, 5, 6, 7, 0xEE}},
        {"get of an undeclared report stalls",
         0,
         Request::Get,
         {5, 0, 0, 0, 0, 0, 0, 0},
         -EPIPE,
         {}},
        {"report 4 is not on the settings node", 0, Request::Set, full4, -EPIPE, {}},
        {"set of another length stalls", 0, Request::Set, {3, 9, 9, 9, 9, 9, 9, 9, 9}, -EPIPE, {}},
        {"one byte is too short", 0, Request::Get, {3}, -EINVAL, {}},
        {"2049 bytes set", 1, Request::Set, full4, 2049, {4, 0x5A}},
        {"and read back whole", 1, Request::Get, ask4, 2049, full4},
    };
    system.preload(0, stored);
    for (const FeatureCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenNode node(system, c.node);
        ASSERT_GE(node.fd(), 0) << std::strerror(errno);
        // Each case works on a copy, so the buffer shows exactly what the node wrote back.
        std::vector<uint8_t> buffer = c.bytes;
        // The length the node sees comes only from the size encoded in the request number.
        const unsigned long request = c.request == Request::Set ? HIDIOCSFEATURE(buffer.size())
                                                                : HIDIOCGFEATURE(buffer.size());
        EXPECT_EQ(call(node.fd(), request, buffer.data()), c.result);
        // This stops the case before the comparison could read past the buffer.
        ASSERT_GE(buffer.size(), c.back.size());
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + c.back.size()), c.back);
    }

    // Every request is logged with its outcome.
    const std::vector<LoggedRequest> log = system.log();
    // Failed requests are logged too. Entry 3 is the undeclared report 5 (EPIPE), and entry 7 is
    // the 2049-byte set.
    ASSERT_EQ(log.size(), std::size(cases));
    EXPECT_EQ(log[1].direction, "GET");
    EXPECT_EQ(log[1].length, 4u);
    EXPECT_EQ(log[1].result, "4");
    EXPECT_EQ(log[1].bytes, (std::vector<uint8_t>{3, 1, 2, 3}));
    EXPECT_EQ(log[3].result, "EPIPE");
    EXPECT_EQ(log[7].direction, "SET");
    EXPECT_EQ(log[7].bytes, full4);
}

TEST_F(StandinTest, NodeDescribesItselfLikeAHidrawDevice)
{
    FakeSystem system;
    OpenNode node(system, 1);
    ASSERT_GE(node.fd(), 0);
    const std::vector<uint8_t> descriptor = ButtonMapInterfaceDescriptor();

    int size = 0;
    EXPECT_EQ(call(node.fd(), HIDIOCGRDESCSIZE, &size), 0);
    EXPECT_EQ(size, static_cast<int>(descriptor.size()));

    // The size asked for travels only through the caller's memory.
    hidraw_report_descriptor copy{};
    // Only 5 bytes are asked for. The sixth byte compared stays 0 from the value-initialised
    // struct, which proves the copy stopped at copy.size.
    copy.size = 5;
    EXPECT_EQ(call(node.fd(), HIDIOCGRDESC, &copy), 0);
    EXPECT_EQ(std::vector<uint8_t>(copy.value, copy.value + 6),
              (std::vector<uint8_t>{0x06, 0x00, 0xFF, 0x09, 0x02, 0x00}));

    hidraw_devinfo info{};
    EXPECT_EQ(call(node.fd(), HIDIOCGRAWINFO, &info), 0);
    EXPECT_EQ(info.bustype, 3u);
    EXPECT_EQ(static_cast<uint16_t>(info.vendor), 0x258A);
    EXPECT_EQ(static_cast<uint16_t>(info.product), 0x1FF0);

    // A longer name is cut to 6 bytes with no terminating NUL, hence the explicit length when
    // building the string.
    char name[6] = {};
    EXPECT_EQ(call(node.fd(), HIDIOCGRAWNAME(sizeof name), name), 6) << "cut to the buffer";
    EXPECT_EQ(std::string(name, 6), "Stand-");
    // Any other request number is expected to fail with ENOTTY.
    EXPECT_EQ(call(node.fd(), 0xC0DE, nullptr), -ENOTTY);
}

TEST_F(StandinTest, InputReportsAreReadOneByOneAndPolled)
{
    FakeSystem system;
    // O_NONBLOCK makes a read on an empty queue fail with EAGAIN instead of waiting.
    OpenNode node(system, 0, O_RDWR | O_NONBLOCK);
    ASSERT_GE(node.fd(), 0);
    uint8_t buffer[16];
    EXPECT_EQ(::read(node.fd(), buffer, sizeof buffer), -1);
    EXPECT_EQ(errno, EAGAIN);
    pollfd waiting{node.fd(), POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 0), 0);

    // Each line written here, a node name and then hex bytes, queues one input report. fclose() is
    // checked so the text is known to be flushed.
    std::FILE* input = std::fopen((system.mountPoint() / "ctl/input").c_str(), "w");
    ASSERT_NE(input, nullptr);
    std::fputs("hidraw0 0601020304\nhidraw0 0605\n", input);
    ASSERT_EQ(std::fclose(input), 0);

    EXPECT_EQ(poll(&waiting, 1, 1000), 1);
    EXPECT_TRUE(waiting.revents & POLLIN);
    // The 5-byte report 06 01 02 03 04 is cut to 3 bytes and its tail dropped. The next read gets
    // the second report, 06 05: 2 bytes, with buffer[1] equal to 0x05.
    EXPECT_EQ(::read(node.fd(), buffer, 3), 3) << "a report is cut to the read";
    EXPECT_EQ(::read(node.fd(), buffer, sizeof buffer), 2) << "the rest of it is gone";
    EXPECT_EQ(buffer[1], 0x05);
    EXPECT_EQ(::write(node.fd(), "\x06\x01", 2), 2);
}

TEST_F(StandinTest, UnpluggedNodeFailsEveryCallUntilReopenedAfterAReplug)
{
    FakeSystem system;
    system.preload(0, std::vector<uint8_t>{3, 9, 9, 9, 9, 9, 9, 9});
    OpenNode before(system, 0);
    ASSERT_GE(before.fd(), 0);
    // Counts the descriptors currently open on node 0; here that is just the one above.
    EXPECT_EQ(system.openHandles(0), 1);
    system.unplug();

    uint8_t report[8] = {3};
    int size = 0;
    EXPECT_EQ(call(before.fd(), HIDIOCGFEATURE(8), report), -ENODEV);
    EXPECT_EQ(call(before.fd(), HIDIOCSFEATURE(8), report), -ENODEV);
    EXPECT_EQ(call(before.fd(), HIDIOCGRDESCSIZE, &size), -ENODEV);
    // Reads fail with EIO while ioctls and writes fail with ENODEV, and poll() reports POLLHUP and
    // POLLERR at once.
    EXPECT_EQ(::read(before.fd(), report, sizeof report), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(::write(before.fd(), report, sizeof report), -1);
    EXPECT_EQ(errno, ENODEV);
    pollfd waiting{before.fd(), POLLIN, 0};
    EXPECT_EQ(poll(&waiting, 1, 0), 1);
    EXPECT_EQ(waiting.revents & (POLLHUP | POLLERR), POLLHUP | POLLERR);
    // Opening while unplugged fails, and the ENODEV comes from open() itself.
    OpenNode during(system, 0);
    EXPECT_EQ(during.fd(), -1);
    EXPECT_EQ(errno, ENODEV);

    system.replug();
    // A descriptor from before the unplug stays dead. Only a new open works, and the preloaded
    // bytes survive the replug.
    EXPECT_EQ(call(before.fd(), HIDIOCGFEATURE(8), report), -ENODEV) << "a new device now";
    OpenNode after(system, 0);
    ASSERT_GE(after.fd(), 0);
    EXPECT_EQ(call(after.fd(), HIDIOCGFEATURE(8), report), 8);
    EXPECT_EQ(report[1], 9) << "the mouse keeps its memory";
}

TEST_F(StandinTest, UnplugAtAndAfterCountFeatureRequestsOnly)
{
    // Each variant gets a fresh system, so one unplug cannot leak into the other.
    for (const bool after : {false, true}) {
        SCOPED_TRACE(after ? "unplug_after" : "unplug_at");
        FakeSystem system;
        OpenNode node(system, 0);
        ASSERT_GE(node.fd(), 0);
        // Both settings make the second feature request fail. The descriptor-size ioctl before it
        // is not counted.
        after ? system.unplugAfter(1) : system.unplugAt(2);
        uint8_t report[8] = {3};
        int size = 0;
        EXPECT_EQ(call(node.fd(), HIDIOCGRDESCSIZE, &size), 0);
        EXPECT_EQ(call(node.fd(), HIDIOCGFEATURE(8), report), 8);
        EXPECT_EQ(call(node.fd(), HIDIOCGFEATURE(8), report), -ENODEV);
        EXPECT_EQ(system.log().back().result, "ENODEV");
    }
}

} // namespace
} // namespace bexlan::devnode
