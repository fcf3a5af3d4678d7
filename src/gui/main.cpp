#include "gui/bexlan_app.h"
#include "gui/prompts.h"
#include "gui/skin_images.h"
#include "system/session_bus.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace bexlan;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Result<LaunchOptions> parsed = ParseLaunchOptions(args);
    if (!parsed) {
        std::fprintf(stderr, "bexlan: %s\nTry 'bexlan --help'.\n", parsed.message().c_str());
        return 2;
    }
    if (parsed->help) {
        std::fputs(LaunchUsage("bexlan").c_str(), stdout);
        return 0;
    }
    // A screenshot is composed off screen, so it needs no display at all.
    if (parsed->screenshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // Qt's and GSettings' D-Bus would start a bus of their own that outlives the program.
    PreventSessionBusAutolaunch();
    ReturnFreedPicturesToTheSystem();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bexlan"));
    QApplication::setDesktopFileName(QStringLiteral("bexlan"));

    QtPrompts desktopPrompts;
    ConsolePrompts consolePrompts;
    Prompts& prompts = parsed->screenshot ? static_cast<Prompts&>(consolePrompts)
                                          : static_cast<Prompts&>(desktopPrompts);
    CBexlanApp app(*parsed, prompts);
    return app.InitInstance();
}
