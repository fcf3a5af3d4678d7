// The mouse both programs open: the hardware, or the virtual mouse with its memory where the
// program keeps it, and the clock its transfers wait with.
#include "device/virtual_mouse.h"
#include "launch/mouse_connection.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace bexlan {
namespace {

class MouseConnectionTest : public testing::Test {
protected:
    MouseConnectionTest()
        : m_paths(AppPaths::Resolve(m_dir.path() / "data",
                                    PathOverrides{m_dir.path() / "data", m_dir.path() / "user"},
                                    [](std::string_view) { return std::optional<std::string>(); }))
    {
    }

    static CommonOptions virtualMouse(std::optional<std::filesystem::path> state = std::nullopt)
    {
        CommonOptions options;
        options.mouse = MouseSource::Virtual;
        options.virtualMouseState = std::move(state);
        return options;
    }

    ScratchDir m_dir;
    AppPaths m_paths;
};

// Both programs keep an unnamed virtual mouse's memory in the one file of the state folder.
TEST_F(MouseConnectionTest, AnUnnamedVirtualMouseKeepsItsMemoryInTheStateFolder)
{
    EXPECT_EQ(VirtualMouseStateFile(virtualMouse(), m_paths), m_paths.virtualMouseStateFile());
    EXPECT_EQ(VirtualMouseStateFile(CommonOptions{}, m_paths), std::nullopt);
    const Result<std::unique_ptr<HidBackend>> kept = OpenMouseBackend(virtualMouse(), m_paths);
    ASSERT_TRUE(kept) << kept.message();
    EXPECT_NE(dynamic_cast<VirtualMouse*>(kept->get()), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_paths.virtualMouseStateFile()));

    // A state file named on the command line is used instead.
    const std::filesystem::path named = m_dir.path() / "named.state";
    EXPECT_EQ(VirtualMouseStateFile(virtualMouse(named), m_paths), named);
    ASSERT_TRUE(OpenMouseBackend(virtualMouse(named), m_paths));
    EXPECT_TRUE(std::filesystem::exists(named));
}

// The window and bexlanctl meet at the same lock for the same mouse.
TEST_F(MouseConnectionTest, TransfersToTheSameMouseShareOneLock)
{
    const std::filesystem::path named = m_dir.path() / "named.state";
    EXPECT_EQ(TransferLockFile(CommonOptions{}, m_paths),
              m_paths.runtimeDirectory() / "mouse.lock");
    EXPECT_EQ(TransferLockFile(virtualMouse(), m_paths),
              m_paths.virtualMouseStateFile().string() + ".lock");
    EXPECT_EQ(TransferLockFile(virtualMouse(named), m_paths), named.string() + ".lock");
}

TEST_F(MouseConnectionTest, AStateFileThatCannotBeUsedSaysSo)
{
    const std::filesystem::path bad = m_dir.path() / "bad.state";
    std::ofstream(bad) << "not a state file\n";
    const Result<std::unique_ptr<HidBackend>> malformed =
        OpenMouseBackend(virtualMouse(bad), m_paths);
    EXPECT_EQ(malformed.code(), Errc::Malformed);
    EXPECT_TRUE(malformed.message().starts_with("virtual mouse: ")) << malformed.message();
    EXPECT_NE(malformed.message().find("bad.state"), std::string::npos) << malformed.message();

    const Result<std::unique_ptr<HidBackend>> uncreated =
        OpenMouseBackend(virtualMouse(m_dir.path() / "missing" / "new.state"), m_paths);
    EXPECT_EQ(uncreated.code(), Errc::NotCreated);

    // The state folder cannot be made where a file stands.
    std::filesystem::create_directories(m_dir.path() / "data");
    std::ofstream(m_dir.path() / "user") << "a file";
    const Result<std::unique_ptr<HidBackend>> noFolder = OpenMouseBackend(virtualMouse(), m_paths);
    EXPECT_EQ(noFolder.code(), Errc::NotCreated);
}

TEST_F(MouseConnectionTest, OnlyTheRealMouseIsWaitedFor)
{
    EXPECT_NE(dynamic_cast<InstantClock*>(TransferClock(MouseSource::Virtual).get()), nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(TransferClock(MouseSource::Hardware).get()), nullptr);
}

} // namespace
} // namespace bexlan
