#pragma once

#include "look/skin_surfaces.h"
#include "widgets.h"

#include <QImage>

namespace skingen {

inline const int kKeyTitleBarHeight = bexlan::TitleBarHeight(bexlan::SkinWindow::KeyWindow);

// A full picture of the key-combination window with its OK and cancel buttons in `look`.
QImage drawKeyWindow(Look buttons);

} // namespace skingen
