#pragma once

#include "device/transfer_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace bexlan {

// A child process that takes the lock and keeps it until told to let go.
class OtherProcessHolds {
public:
    explicit OtherProcessHolds(const std::filesystem::path& file)
    {
        int held[2];
        int release[2];
        if (::pipe(held) != 0 || ::pipe(release) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only the parent's end may keep the pipe open, or letting go never arrives.
            ::close(held[0]);
            ::close(release[1]);
            InstantClock clock;
            TransferLock lock(file, clock, Clock::Duration{0});
            const Result<TransferLock::Held> taken = lock.acquire();
            const char said = taken ? 'y' : 'n';
            char go = 0;
            if (::write(held[1], &said, 1) == 1 && ::read(release[0], &go, 1) >= 0) {
                ::_exit(0);
            }
            ::_exit(1);
        }
        ::close(held[1]);
        ::close(release[0]);
        m_release = release[1];
        char said = 0;
        m_holding = ::read(held[0], &said, 1) == 1 && said == 'y';
        ::close(held[0]);
    }
    ~OtherProcessHolds() { letGo(); }

    bool holding() const { return m_holding; }

    // Returns once the other process has ended, and with it its hold.
    void letGo()
    {
        if (m_pid <= 0) {
            return;
        }
        ::close(m_release);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_holding = false;
};

} // namespace bexlan
