#pragma once

#include <filesystem>

#include "core/result.h"
#include "system/clock.h"

namespace bexlan {

// How long a transfer waits for another one to end: longer than an upload whose every set
// is refused takes.
inline constexpr Clock::Duration kTransferLockPatience{5000};

// One transfer with the mouse at a time, between the window and bexlanctl and any number of
// either: an advisory lock (flock) on a file that every process reaching the same mouse names
// alike. The kernel lets go of it when the holder ends, however it ends.
class TransferLock {
public:
    // `clock` paces the waits for another holder.
    TransferLock(std::filesystem::path file, Clock& clock,
                 Clock::Duration patience = kTransferLockPatience);

    // Held until it goes.
    class [[nodiscard]] Held {
    public:
        Held(Held&& other) noexcept;
        Held& operator=(Held&& other) noexcept;
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held();

    private:
        friend class TransferLock;
        explicit Held(int fd) : m_fd(fd) {}
        int m_fd = -1;
    };

    // Takes the lock, asking again every 100 ms while another process holds it. Fails with
    // Errc::MouseBusy when it is still held after the patience, and with the system's error
    // when the file (or its folder) cannot be made or opened.
    Result<Held> acquire();

    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_file;
    Clock& m_clock;
    Clock::Duration m_patience;
};

} // namespace bexlan
