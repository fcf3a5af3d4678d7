#include "gui/modal_recall.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

namespace bexlan {

MinimisedModalRecall::MinimisedModalRecall()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

MinimisedModalRecall::~MinimisedModalRecall()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool MinimisedModalRecall::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_BUTTON_PRESS)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isMinimized())
        return false;
    // Not from inside the filter: showing a window while Qt dispatches a native event.
    QTimer::singleShot(0, modal, [modal] {
        modal->showNormal();
        modal->raise();
        modal->activateWindow();
    });
    // The click itself meant nothing to the blocked window; Qt drops it either way.
    return false;
}

} // namespace bexlan
