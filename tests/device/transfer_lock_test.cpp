// One transfer at a time between processes: another process holds the lock here, as the
// window holds it while bexlanctl tries, and the other way round.
#include "device/transfer_lock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "device/transfer_sequences.h"
#include "device/virtual_mouse.h"
#include "support/other_process_holds.h"
#include "support/recording_clock.h"
#include "support/recording_pointer.h"
#include "support/scratch_dir.h"

namespace bexlan {
namespace {

namespace fs = std::filesystem;

// Lets a given number of waits pass, then runs `then`.
class ClockThatActs : public RecordingClock {
public:
    ClockThatActs(std::size_t after, std::function<void()> then)
        : m_after(after), m_then(std::move(then))
    {
    }
    void sleepFor(Duration wait) override
    {
        RecordingClock::sleepFor(wait);
        if (waits().size() == m_after) {
            m_then();
        }
    }

private:
    std::size_t m_after;
    std::function<void()> m_then;
};

TEST(TransferLockTest, TheLoserWaitsThenSaysTheMouseIsBusy)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "run" / "mouse.lock";
    OtherProcessHolds other(file);
    ASSERT_TRUE(other.holding());

    RecordingClock clock;
    TransferLock lock(file, clock, Clock::Duration{1000});
    const Result<TransferLock::Held> busy = lock.acquire();
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.code(), Errc::MouseBusy);
    EXPECT_NE(busy.message().find("busy"), std::string::npos) << busy.message();
    // Asked every 100 ms for the second of patience.
    EXPECT_EQ(clock.waits(), std::vector<Clock::Duration>(10, Clock::Duration{100}));

    // Once the other lets go, the lock is there at once.
    other.letGo();
    EXPECT_TRUE(lock.acquire());
}

TEST(TransferLockTest, AHolderThatEndsWithinThePatienceIsWaitedFor)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "mouse.lock";
    OtherProcessHolds other(file);
    ASSERT_TRUE(other.holding());
    ClockThatActs clock(3, [&other] { other.letGo(); });
    TransferLock lock(file, clock);
    const Result<TransferLock::Held> held = lock.acquire();
    EXPECT_TRUE(held) << held.message();
    EXPECT_EQ(clock.waits().size(), 3u);
}

TEST(TransferLockTest, HeldUntilItGoesAndSharedByEveryOpenerOfTheFile)
{
    ScratchDir dir;
    RecordingClock clock;
    TransferLock first(dir.path() / "mouse.lock", clock, Clock::Duration{0});
    TransferLock second(dir.path() / "mouse.lock", clock, Clock::Duration{0});
    {
        const Result<TransferLock::Held> held = first.acquire();
        ASSERT_TRUE(held);
        EXPECT_EQ(second.acquire().code(), Errc::MouseBusy);
    }
    EXPECT_TRUE(second.acquire());
    Result<TransferLock::Held> moved = first.acquire();
    ASSERT_TRUE(moved);
    TransferLock::Held kept = std::move(*moved);
    EXPECT_EQ(second.acquire().code(), Errc::MouseBusy) << "a moved hold still holds";
}

// A transfer that finds the mouse busy leaves it alone and says so in the window's words; a
// lock file that cannot be had at all guards nothing, so the transfer goes on without it.
TEST(TransferLockTest, TransfersLeaveABusyMouseAlone)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "mouse.lock";
    VirtualMouse mouse;
    HidMouseDevice device(mouse);
    RecordingPointer pointer;
    RecordingClock clock;
    TransferLock lock(file, clock, Clock::Duration{200});
    TransferContext context{device, pointer, clock, {}, nullptr, &lock};
    SettingsRecord settings;
    ResetToDefaults(settings);
    {
        OtherProcessHolds other(file);
        ASSERT_TRUE(other.holding());
        const ApplyResult applied = ApplySettings(context, settings, PointerMode::Leave);
        EXPECT_EQ(applied.status.code(), Errc::MouseBusy);
        ASSERT_TRUE(applied.message);
        EXPECT_EQ(applied.message->appText, AppTextId::MouseBusy);
        EXPECT_FALSE(applied.settingsSent);
        const auto library = std::make_unique<MacroLibrary>();
        const ReadBackResult read =
            ReadBackSettings(context, settings, *library, PointerMode::Leave);
        EXPECT_EQ(read.status.code(), Errc::MouseBusy);
        EXPECT_EQ(ReadReports(context).status.code(), Errc::MouseBusy);
        EXPECT_TRUE(mouse.transfers().empty());
    }
    EXPECT_TRUE(ApplySettings(context, settings, PointerMode::Leave).ok());
    EXPECT_TRUE(ReadReports(context).ok());
    // Each transfer let go when it ended.
    EXPECT_TRUE(OtherProcessHolds(file).holding());

    // A file where the lock's folder should be.
    std::ofstream(dir.path() / "blocked") << "";
    TransferLock unusable(dir.path() / "blocked" / "mouse.lock", clock);
    TransferContext without{device, pointer, clock, {}, nullptr, &unusable};
    EXPECT_TRUE(ReadReports(without).ok());
}

} // namespace
} // namespace bexlan
