#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace bexlan {

// A modal window that was minimised (the macro editor has its own minimise box) leaves the
// windows under it blocked, and Qt drops their clicks in silence: the main window would look
// dead. While one is installed, a click on any window of the program while the modal window
// in front is minimised brings that window back, as the desktop brings back a minimised
// window whose button is clicked. X11 only; elsewhere it does nothing.
class MinimisedModalRecall : public QAbstractNativeEventFilter {
public:
    // Installs itself on the application; removed again when destroyed.
    MinimisedModalRecall();
    ~MinimisedModalRecall() override;
    MinimisedModalRecall(const MinimisedModalRecall&) = delete;
    MinimisedModalRecall& operator=(const MinimisedModalRecall&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The XInput extension's opcode; 0 without it (or without X11).
    uint8_t m_xinput;
};

} // namespace bexlan
