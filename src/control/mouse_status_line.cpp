/*
 * Works out the title bar's mouse line from two fields of the window state, mouseStatus and
 * MouseNotRead: which text it shows, whether it reads as a warning, and whether clicking it does
 * anything. A mouse counts as reachable when it is connected or virtual. When a reachable mouse
 * was not read, that fact takes the place of its status text.
 */
#include "control/mouse_status_line.h"

namespace bexlan {

namespace {

bool reachable(MouseStatus status)
{
    return status == MouseStatus::Connected || status == MouseStatus::Virtual;
}

} // namespace

AppTextId MouseStatusLine(const MainWindowState& state)
{
    if (reachable(state.mouseStatus) && state.MouseNotRead) {
        return AppTextId::MouseNotRead;
    }
    switch (state.mouseStatus) {
    case MouseStatus::Connected:
        return AppTextId::MouseConnected;
    case MouseStatus::Virtual:
        return AppTextId::MouseVirtual;
    case MouseStatus::NoAccess:
        return AppTextId::MouseNoAccess;
    case MouseStatus::NoMouse:
        // NoMouse falls through to MouseMissing, as does any value the switch does not list.
        break;
    }
    return AppTextId::MouseMissing;
}

bool MouseStatusWarns(const MainWindowState& state)
{
    return !reachable(state.mouseStatus) || state.MouseNotRead;
}

bool MouseStatusClickable(const MainWindowState& state)
{
    return state.mouseStatus == MouseStatus::NoMouse ||
           (reachable(state.mouseStatus) && state.MouseNotRead);
}

} // namespace bexlan
