#include "support/qt_environment.h"

#include "gui/fonts.h"
#include "support/test_fonts.h"

#include <QTest>

namespace bexlan {

void QtEnvironment::SetUp()
{
    if (const Status fonts = UseTestFontsFromEnvironment(); !fonts)
        GTEST_SKIP() << fonts.message();
    static int argc = 1;
    static char name[] = "bexlan_gui_test";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
    InstallFontSubstitutions();
}

void QtEnvironment::TearDown()
{
    m_app.reset();
}

bool WaitUntil(const std::function<bool()>& done)
{
    // A minute: a sanitizer build beside other work can take seconds for one event, and a wait
    // that holds ends at once.
    return QTest::qWaitFor(done, 60000);
}

} // namespace bexlan
