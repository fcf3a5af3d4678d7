#include "gui/modal_recall.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace bexlan {

namespace {

// The XInput 2 button press: with XInput 2, which Qt uses where the server has it, clicks
// arrive as generic events of that extension instead of core ButtonPress events.
constexpr uint16_t kXinputButtonPress = 4;

// The XInput extension's major opcode on the program's X connection; 0 without one.
uint8_t xinputOpcode()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return 0;
    static constexpr char kName[] = "XInputExtension";
    const xcb_query_extension_cookie_t cookie =
        xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(kName)), kName);
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    if (reply == nullptr)
        return 0;
    const uint8_t opcode = reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

bool isButtonPress(const xcb_generic_event_t& event, uint8_t xinput)
{
    const uint8_t type = event.response_type & 0x7F;
    if (type == XCB_BUTTON_PRESS)
        return true;
    if (type != XCB_GE_GENERIC || xinput == 0)
        return false;
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    return generic.extension == xinput && generic.event_type == kXinputButtonPress;
}

} // namespace

MinimisedModalRecall::MinimisedModalRecall() : m_xinput(xinputOpcode())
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
    if (eventType != "xcb_generic_event_t" || message == nullptr ||
        !isButtonPress(*static_cast<const xcb_generic_event_t*>(message), m_xinput))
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
