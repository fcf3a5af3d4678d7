// Under a real X server (Xvfb) and window manager (icewm), with the desktop's own message
// boxes: a profile load over settings not yet applied asks first, and Enter or Escape (the
// safe answer) leaves the window's settings as they were; an empty profile slot says so and
// changes nothing. Checked on the virtual mouse afterwards: it is untouched until Apply, which
// then sends the user's settings, not the profile's. The program re-runs itself under Xvfb,
// and skips when Xvfb, icewm or xdotool is missing.
#include "formats/device_reports.h"
#include "formats/profile.h"
#include "gui/prompts.h"
#include "support/qt_environment.h"
#include "support/test_window.h"
#include "support/x11_clients.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bexlan {
namespace {

// Answers every message box the program shows while it lives by typing `key` into it, as a
// user would; the boxes' texts are kept.
class BoxAnswers {
public:
    explicit BoxAnswers(const QString& key)
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || box == m_answered) {
                return;
            }
            m_answered = box;
            m_texts.push_back(box->text().toStdString());
            // Detached: the box's own event loop must run while xdotool waits for it.
            QProcess::startDetached(QStringLiteral("xdotool"),
                                    {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                     QString::number(box->winId()), QStringLiteral("key"), key});
        });
        m_poll.start();
    }

    // True once a box was answered and none is open.
    bool done() const { return !m_texts.empty() && QApplication::activeModalWidget() == nullptr; }
    const std::vector<std::string>& texts() const { return m_texts; }

private:
    QTimer m_poll;
    QPointer<QMessageBox> m_answered;
    std::vector<std::string> m_texts;
};

class UnsavedWorkTest : public testing::Test {
protected:
    CBexlanDlg& open()
    {
        m_test.setPrompts(m_prompts);
        CBexlanDlg& window = m_test.start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, kX11WaitMs));
        m_test.controller().setLanguage(Language::English);
        return window;
    }

    // A click of the real pointer on `region`.
    void click(int region)
    {
        const QPoint at = m_test.window().mapToGlobal(CentreOf(region));
        ASSERT_TRUE(ClickAt(at));
    }

    // Clicks `region` and answers the box it opens with `key`; the box's text.
    std::string clickAndAnswer(int region, const QString& key)
    {
        BoxAnswers answers(key);
        click(region);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answers.done(); }, kX11WaitMs))
            << "no box was shown, or it was not answered";
        return answers.texts().empty() ? std::string() : answers.texts().front();
    }

    bool mouseHolds(const SettingsRecord& settings)
    {
        return m_test.mouse().memory().settings == BuildSettingsReport(settings);
    }

    QtPrompts m_prompts;
    TestWindow m_test;
};

TEST_F(UnsavedWorkTest, ALoadOverUnappliedSettingsKeepsThemOnTheSafeAnswer)
{
    auto profile = std::make_unique<SettingsRecord>();
    ResetToDefaults(*profile);
    (*profile)[XDpi] = 0;
    (*profile)[XSpeed] = 8;
    ASSERT_TRUE(SaveProfile(m_test.paths().profile(3), *profile, Language::English));
    open();
    const auto mouseBefore = m_test.mouse().memory().settings;

    click(XDpiUp);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return m_test.controller().unsavedChanges().settings; }, kX11WaitMs));
    const auto changed = std::make_unique<SettingsRecord>(m_test.state().settings);

    for (const QString& safeKey : {QStringLiteral("Return"), QStringLiteral("Escape")}) {
        SCOPED_TRACE(safeKey.toStdString());
        const std::string asked = clickAndAnswer(Settings3, safeKey);
        EXPECT_NE(asked.find("Load the profile anyway?"), std::string::npos) << asked;
        EXPECT_EQ(m_test.state().settings.RegionValues, changed->RegionValues)
            << "the profile was loaded over the user's changes";
        EXPECT_EQ(m_test.mouse().memory().settings, mouseBefore);
    }

    // An empty slot says so and changes nothing.
    const std::string said = clickAndAnswer(Settings2, QStringLiteral("Return"));
    EXPECT_NE(said.find("Profile 2 holds nothing yet"), std::string::npos) << said;
    EXPECT_EQ(m_test.state().settings.RegionValues, changed->RegionValues);

    // What Apply then sends is the user's DPI, not the profile's; what it says is answered.
    const BoxAnswers results(QStringLiteral("Return"));
    click(ApplyButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return mouseHolds(*changed) && QApplication::activeModalWidget() == nullptr; },
        kX11WaitMs))
        << "Apply did not send the window's settings";
    EXPECT_NE(m_test.mouse().memory().settings, BuildSettingsReport(*profile));
}

} // namespace
} // namespace bexlan

int main(int argc, char** argv)
{
    if (const std::optional<int> exitStatus =
            bexlan::RerunUnderXvfb(argc, argv, {QStringLiteral("icewm")}))
        return *exitStatus;
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new bexlan::QtEnvironment);
    testing::AddGlobalTestEnvironment(new bexlan::IcewmEnvironment);
    return RUN_ALL_TESTS();
}
