#include "gui/single_instance.h"

#include "gui/prompts.h"
#include "system/app_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace bexlan {
namespace {

// How long a second start tries to reach the first, which may still be starting.
constexpr qint64 kReachFirstMs = 3000;
constexpr unsigned long kRetryMs = 100;

// The socket address of a path; nullopt when the path is too long for one.
std::optional<sockaddr_un> socketAddress(const std::filesystem::path& file)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = file.native();
    if (text.empty() || text.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, text.data(), text.size());
    return address;
}

// True when something listens on `file` and took the connection.
bool reach(const std::filesystem::path& file)
{
    const std::optional<sockaddr_un> address = socketAddress(file);
    if (!address) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool reached =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::close(fd);
    return reached;
}

// A short name for a folder, stable between runs and programs: FNV-1a of its full path.
std::string folderKey(const std::filesystem::path& folder)
{
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
    const std::string text = (ec ? folder : canonical).string();
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
    return key;
}

std::filesystem::path windowFile(const AppPaths& paths, std::string_view suffix)
{
    return paths.runtimeDirectory() /
           ("window-" + folderKey(paths.stateDirectory()) + std::string(suffix));
}

} // namespace

SingleInstance::SingleInstance(const AppPaths& paths)
    : SingleInstance(windowFile(paths, ".lock"), windowFile(paths, ".socket"))
{
}

SingleInstance::SingleInstance(std::filesystem::path lockFile, std::filesystem::path socketFile)
    : m_lockFile(std::move(lockFile)), m_socketFile(std::move(socketFile))
{
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        // Removes the socket file; the lock file stays, as removing it could race a start.
        ::close(m_listener);
        ::unlink(m_socketFile.c_str());
    }
    if (m_lock >= 0) {
        ::close(m_lock);
    }
}

SingleInstance::Role SingleInstance::claim()
{
    std::error_code ec;
    std::filesystem::create_directories(m_lockFile.parent_path(), ec);
    const int fd = ::open(m_lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return Role::First;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_lock = fd;
        listen();
        return Role::First;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    if (!held) {
        return Role::First;
    }
    // The first may not listen yet: it locks before it listens.
    QElapsedTimer trying;
    trying.start();
    while (trying.elapsed() < kReachFirstMs) {
        if (reach(m_socketFile)) {
            return Role::Second;
        }
        QThread::msleep(kRetryMs);
    }
    return Role::Second;
}

void SingleInstance::listen()
{
    const std::optional<sockaddr_un> address = socketAddress(m_socketFile);
    if (!address) {
        return;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return;
    }
    // What a first start that ended without closing left behind; ours while we hold the lock.
    ::unlink(m_socketFile.c_str());
    // Only this user may ask the window to come forward.
    const mode_t previous = ::umask(0077);
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    m_listener = fd;
    // A connection is the whole request.
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        int connection = -1;
        while ((connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
            ::close(connection);
            emit activated();
        }
    });
}

void BringToFront(QWidget& window)
{
    if (window.isMinimized()) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    }
    window.show();
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr) {
        front = &window;
    }
    front->raise();
    front->activateWindow();
}

} // namespace bexlan
