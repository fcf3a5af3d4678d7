#include "gui/single_instance.h"

#include "gui/prompts.h"
#include "system/app_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bexlan {
namespace {

// How long a second start tries to reach the first, which may still be starting.
constexpr qint64 kReachFirstMs = 3000;
constexpr int kConnectMs = 500;
constexpr unsigned long kRetryMs = 100;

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
    if (m_server != nullptr) {
        // Removes the socket file; the lock file stays, as removing it could race a start.
        m_server->close();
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
        QLocalSocket socket;
        socket.connectToServer(FromFilesystemPath(m_socketFile));
        if (socket.waitForConnected(kConnectMs)) {
            socket.disconnectFromServer();
            return Role::Second;
        }
        QThread::msleep(kRetryMs);
    }
    return Role::Second;
}

void SingleInstance::listen()
{
    // What a first start that ended without closing left behind; ours while we hold the lock.
    QLocalServer::removeServer(FromFilesystemPath(m_socketFile));
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(FromFilesystemPath(m_socketFile))) {
        delete m_server;
        m_server = nullptr;
        return;
    }
    // A connection is the whole request.
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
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
