#pragma once

#include "look/skin_surfaces.h"
#include "widgets.h"

#include <QImage>

namespace skingen {

enum class MainPage { Basic, Advanced, Color };

inline const int kMainTitleBarHeight = bexlan::TitleBarHeight(bexlan::SkinWindow::MainBasic);

// One full-window picture of the main window: the page's background with every region of
// the page (and of every page) in `look`.
QImage drawMainPage(MainPage page, Look look);

} // namespace skingen
