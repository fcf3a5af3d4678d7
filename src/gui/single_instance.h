#pragma once

#include <QObject>

#include <filesystem>
#include <memory>

namespace bexlan {

class AppPaths;

// One window per user folder: the first start holds a lock and listens on a local socket
// beside it (in the runtime folder); a later start finds the lock held, asks the first over
// the socket to come to the front, and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,  // this process shows the window; activated() tells when another start asks
        Second, // another process shows it and was asked to come to the front
    };

    // The lock and socket of the windows of `paths`' state folder, in its runtime folder.
    explicit SingleInstance(const AppPaths& paths);
    // The same with the two files named directly.
    SingleInstance(std::filesystem::path lockFile, std::filesystem::path socketFile);
    ~SingleInstance() override;

    // Decides, once. A start that cannot lock or listen (a folder it may not write, a path
    // too long for a socket) is taken as the first, as a start without this would be; a
    // second that cannot reach the first within a few seconds still ends.
    Role claim();

signals:
    // Another start asked this window to come to the front.
    void activated();

private:
    void listen();

    std::filesystem::path m_lockFile;
    std::filesystem::path m_socketFile;
    int m_lock = -1;
    int m_listener = -1;
};

// Brings `window` (or the dialog it shows modally) to the front, out of the taskbar if it
// was minimised.
void BringToFront(QWidget& window);

} // namespace bexlan
