/*
 * Takes the transfer lock: acquire makes sure the lock file's folder exists, opens the file, and
 * then tries a non-blocking exclusive flock. Between tries it sleeps on the injected clock until
 * the patience runs out. The returned Held owns the descriptor; moving it hands ownership on, and
 * destroying it closes the descriptor, which releases the lock.
 */
#include "device/transfer_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "formats/atomic_file.h"

namespace bexlan {
namespace {

// The interval between attempts, which the header gives as 100 ms.
constexpr Clock::Duration kPoll{100};

} // namespace

TransferLock::TransferLock(std::filesystem::path file, Clock& clock, Clock::Duration patience)
    : m_file(std::move(file)), m_clock(clock), m_patience(patience)
{
}

TransferLock::Held::Held(Held&& other) noexcept : m_fd(other.m_fd)
{
    // The moved-from object keeps -1, so its destructor closes nothing.
    other.m_fd = -1;
}

TransferLock::Held& TransferLock::Held::operator=(Held&& other) noexcept
{
    if (this != &other) {
        // Closing the descriptor it already held releases that lock before taking over the other
        // one.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

TransferLock::Held::~Held()
{
    // Closing the only descriptor of the open file lets go of the lock.
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

Result<TransferLock::Held> TransferLock::acquire()
{
    std::error_code ec;
    if (m_file.has_parent_path()) {
        std::filesystem::create_directories(m_file.parent_path(), ec);
        if (ec) {
            return MakeError(ec, "cannot create " + QuotePath(m_file.parent_path()) + ": " +
                                     ec.message());
        }
    }
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link. Mode 0600 applies
    // only when the file is created.
    const int fd = ::open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        const std::error_code error(errno, std::generic_category());
        return MakeError(error, "cannot open " + QuotePath(m_file) + ": " + error.message());
    }
    // The descriptor is wrapped at once, so every early return below closes it.
    Held held(fd);
    // With a patience of 5000 and a poll of 100, attempts run at waited = 0, 100, … 5000: 51 tries
    // and 50 sleeps before MouseBusy.
    for (Clock::Duration waited{0};; waited += kPoll) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return Result<Held>(std::move(held));
        }
        // An interrupted flock is treated like a held lock and tried again after the pause.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const std::error_code error(errno, std::generic_category());
            return MakeError(error, "cannot lock " + QuotePath(m_file) + ": " + error.message());
        }
        if (waited >= m_patience) {
            return MakeError(Errc::MouseBusy,
                             "the mouse is busy: another bexlan or bexlanctl is transferring "
                             "to it; try again when it is done");
        }
        m_clock.sleepFor(kPoll);
    }
}

} // namespace bexlan
