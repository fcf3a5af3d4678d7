/*
 * Builds the scratch setting of a test window: a data folder holding a symlink to the built skins,
 * a user folder, AppPaths resolved from both with no environment, and pointer settings stored
 * under those paths. The constructor's initialisers depend on the header's member order: m_data
 * and m_user before m_skins and m_paths, and m_paths before m_pointer. start() then gathers the
 * services, runs initialise() and shows the window.
 */
#include "support/test_window.h"

#include "dispatch/region_table.h"
#include "gui/prompts.h"

#include <QFile>
#include <QTest>
#include <QWindow>

#include <fstream>

namespace bexlan {

namespace {

std::filesystem::path pathOf(const QTemporaryDir& dir)
{
    return ToFilesystemPath(dir.path());
}

AppPaths testPaths(const QTemporaryDir& data, const QTemporaryDir& user)
{
    // The lookup answers nothing for every variable, so the machine's environment cannot move
    // these paths.
    return AppPaths::Resolve(pathOf(data), PathOverrides{pathOf(data), pathOf(user)},
                             [](std::string_view) { return std::optional<std::string>(); });
}

std::filesystem::path linkedSkins(const QTemporaryDir& data)
{
    const std::filesystem::path link = pathOf(data) / "skins";
    // This overload throws std::filesystem::filesystem_error when the link cannot be made, so
    // constructing the TestWindow fails.
    std::filesystem::create_directory_symlink(BuiltSkinsDirectory(), link);
    return link;
}

} // namespace

std::filesystem::path BuiltSkinsDirectory()
{
    return std::filesystem::path(BEXLAN_BINARY_DIR) / "bin" / "skins";
}

TestWindow::TestWindow()
    : m_skins(linkedSkins(m_data)), m_fonts(CreateFonts()), m_paths(testPaths(m_data, m_user)),
      m_pointer(std::make_unique<StoredPointerSettings>(m_paths.pointerSettingsFile()))
{
}

TestWindow::~TestWindow() = default;

std::filesystem::path TestWindow::dataDirectory() const
{
    return pathOf(m_data);
}

void TestWindow::writeFactoryProfile(std::string_view utf8Text)
{
    // Profiles are UTF-16LE with a byte-order mark.
    const std::u16string text =
        QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()))
            .toStdU16String();
    std::ofstream out(dataDirectory() / "DefSet.ini", std::ios::binary);
    out.write("\xFF\xFE", 2);
    for (char16_t c : text) {
        // Low byte first: U+00E9 is written as E9 00.
        const char bytes[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        out.write(bytes, 2);
    }
}

CBexlanDlg& TestWindow::start()
{
    // Prompts given through setPrompts take the place of the scripted ones for this window.
    Prompts& prompts = m_promptsInUse != nullptr ? *m_promptsInUse : m_prompts;
    MainServices services{prompts, m_mouse, *m_pointer, m_clock, m_paths, nullptr};
    services.virtualMouseState = virtualMouseState;
    m_window =
        std::make_unique<CBexlanDlg>(MainWindowServices{m_skins, m_fonts, services, m_relay});
    m_window->initialise();
    m_window->show();
    (void)QTest::qWaitForWindowExposed(m_window.get());
    return *m_window;
}

QWindow* TestWindow::handle()
{
    return m_window->windowHandle();
}

QImage TestWindow::frame()
{
    return m_window->composeFrame().copy();
}

QPoint CentreOf(int region)
{
    const Rect rect = RegionRect(region);
    // Right and bottom are treated as exclusive: left 10, right 20 gives x = (10 + 19) / 2 = 14.
    return QPoint((rect.left + rect.right - 1) / 2, (rect.top + rect.bottom - 1) / 2);
}

QPoint AtOffset(int region, int dx)
{
    const Rect rect = RegionRect(region);
    return QPoint(rect.left + dx, (rect.top + rect.bottom - 1) / 2);
}

} // namespace bexlan
