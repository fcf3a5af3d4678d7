// The click dispatcher on a main window over the virtual mouse: settings clicks and their
// repaints, Space, pages, the macro library's commands, profiles, uploads and the ways the
// window ends.
#include "core/button_functions.h"
#include "formats/device_reports.h"
#include "formats/macro_conversion.h"
#include "formats/macro_file.h"
#include "formats/profile.h"
#include "gui/click_dispatcher.h"
#include "support/qt_environment.h"
#include "support/scripted_command_windows.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QWindow>

#include <fstream>

namespace bexlan {
namespace {

testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

QRect toQRect(int region)
{
    // Rect has left, top, width and height, and QRect takes the same four values, so the
    // conversion is direct.
    const Rect rect = RegionRect(region);
    return QRect(rect.left, rect.top, rect.width(), rect.height());
}

// Everything the window paints from the moment it is cleared.
class PaintRecorder : public QObject {
public:
    // The filter is installed at construction, so every paint of the widget from then on passes
    // through eventFilter.
    explicit PaintRecorder(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }

    // Paints what is pending, then forgets it.
    void clear()
    {
        // repaint paints whatever is pending at once, so those paints are recorded and then
        // dropped. What next() sees afterwards comes only from the action under test.
        m_widget.repaint();
        m_region = QRegion();
    }
    // The region of the next paint.
    QRegion next()
    {
        // Waits until some paint has been recorded, then returns everything gathered so far. If no
        // paint ever comes, the EXPECT fails and the empty region is returned.
        EXPECT_TRUE(WaitUntil([this] { return !m_region.isEmpty(); }));
        return m_region;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint) {
            // Regions are joined, so several paint events compare as one region.
            m_region += static_cast<QPaintEvent*>(event)->region();
        }
        // Returning false lets the paint go on to the widget, so recording never changes what is
        // drawn.
        return false;
    }

private:
    QWidget& m_widget;
    QRegion m_region;
};

// One press and one release of the same button, the smallest macro that has content.
MacroRecord clickMacro(uint8_t button)
{
    MacroRecord record;
    record.Append(MacroEvent::MouseDown(button));
    record.Append(MacroEvent::MouseUp(button));
    return record;
}

class DispatcherTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The window must be started before the dispatcher is built on it. The dispatcher gets the
        // scripted command windows, so menus and the macro editor answer from m_windows instead of
        // opening.
        m_test.start();
        m_dispatcher = std::make_unique<ClickDispatcher>(m_test.window(), m_windows);
    }

    MainWindowState& state() { return m_test.state(); }
    SettingsRecord& settings() { return state().settings; }
    MacroLibrary& library() { return state().library; }
    QLineEdit& nameEdit() { return *m_test.window().NameEdit(); }
    ScriptedPrompts& prompts() { return m_test.prompts(); }
    std::filesystem::path scratch() const { return ToFilesystemPath(m_scratch.path()); }

    // A real click, through the window's own dispatcher.
    void click(int region)
    {
        // Goes through the window's handle, so the window's own dispatcher handles the click, not
        // m_dispatcher. Scripted command windows do not apply on this path.
        QTest::mouseClick(m_test.handle(), Qt::LeftButton, {}, CentreOf(region));
    }
    void space() { QTest::keyClick(m_test.handle(), Qt::Key_Space); }
    // The action alone, with scripted menus and macro windows.
    void dispatch(int region) { m_dispatcher->dispatch(region); }

    QString lastMessage()
    {
        // Returns an empty string when nothing has been shown, so tests can compare against it
        // without first checking the size.
        return m_test.prompts().messages().empty() ? QString()
                                                   : m_test.prompts().messages().back().text;
    }

    TestWindow m_test;
    ScriptedCommandWindows m_windows;
    std::unique_ptr<ClickDispatcher> m_dispatcher;
    QTemporaryDir m_scratch;
};

// --- Settings clicks ----------------------------------------------------------------------

TEST_F(DispatcherTest, StepperAtItsLimitRepaintsOnlyTheArrow)
{
    PaintRecorder paints(m_test.window());
    // Five is the top value for XDpi, as DpiUpFiveTimesThenASixth shows, so region 46 cannot raise
    // it further. Only the arrow's own rect is repainted.
    settings()[XDpi] = 5;
    paints.clear();
    dispatch(46);
    EXPECT_EQ(settings()[XDpi], 5);
    EXPECT_EQ(paints.next(), QRegion(toQRect(46)));

    // The same rule at the other end: HShine at 0 does not change under region 18, and only region
    // 18 is repainted.
    settings()[HShine] = 0;
    paints.clear();
    dispatch(18);
    EXPECT_EQ(settings()[HShine], 0);
    EXPECT_EQ(paints.next(), QRegion(toQRect(18)));

    // A step that changes the value also redraws the number and the slider.
    paints.clear();
    dispatch(47);
    EXPECT_EQ(settings()[XDpi], 4);
    // Lowering XDpi from 5 to 4 repaints three rects: the arrow itself plus regions 55 and 51.
    EXPECT_EQ(paints.next(), QRegion(toQRect(47)) + toQRect(55) + toQRect(51));
}

TEST_F(DispatcherTest, DpiUpFiveTimesThenASixth)
{
    // Starting from 0, five clicks on region 46 reach 5, and a sixth leaves 5 in place.
    settings()[XDpi] = 0;
    for (int i = 0; i < 5; ++i) {
        click(46);
    }
    EXPECT_EQ(settings()[XDpi], 5);
    click(46);
    EXPECT_EQ(settings()[XDpi], 5);
}

TEST_F(DispatcherTest, OneReportRateLeftSet)
{
    click(21);
    click(23);
    // After clicks on two different rate regions, exactly one of the four rate flags is set, and
    // it is the 1000 Hz one.
    EXPECT_EQ(settings()[Rate125Hz] + settings()[Rate250Hz] + settings()[Rate500Hz] +
                  settings()[Rate1000Hz],
              1);
    EXPECT_EQ(settings()[Rate1000Hz], 1);
}

TEST_F(DispatcherTest, SpaceRepeatsTheLastClick)
{
    settings()[XDpi] = 1;
    space();
    // Space repeats the last click, and there is none yet, so XDpi stays 1.
    EXPECT_EQ(settings()[XDpi], 1) << "nothing to repeat before the first click";
    click(46);
    EXPECT_EQ(settings()[XDpi], 2);
    space();
    // The repeated click is region 46 again, so Space raises XDpi from 2 to 3.
    EXPECT_EQ(settings()[XDpi], 3);
    click(16);
    space();
    EXPECT_EQ(settings()[Breathing], 0) << "the toggle flipped twice";
}

TEST_F(DispatcherTest, PageTabsShowTheNameEntryOnlyOnTheAdvancedPage)
{
    // The page tabs work as a pair: the advanced tab sets AdvancedPage and clears BasicPage, and
    // the name entry is visible only on that page.
    click(126);
    EXPECT_EQ(state().CurrentPage, Page::Advanced);
    EXPECT_TRUE(nameEdit().isVisible());
    EXPECT_EQ(settings()[AdvancedPage], 1);
    EXPECT_EQ(settings()[BasicPage], 0);
    click(125);
    EXPECT_EQ(state().CurrentPage, Page::Basic);
    EXPECT_FALSE(nameEdit().isVisible());
}

// --- Macro library ------------------------------------------------------------------------

TEST_F(DispatcherTest, RowAfterTheLastMacroShowsTheNewMacroText)
{
    FillLibrary(library(), 3);
    m_test.window().showPage(Page::Advanced);
    const Rect list = RegionRect(86);
    // List rows are 12 units tall, so top + 3·12 + 6 is the middle of row 3. With three macros,
    // that is the row just after the last one.
    QTest::mouseClick(m_test.handle(), Qt::LeftButton, {},
                      QPoint(list.left + 10, list.top + 3 * 12 + 6));
    EXPECT_EQ(state().macroList.SelectedMacro, 3);
    EXPECT_EQ(nameEdit().text(), QStringLiteral("<yeni makro>"));

    // top + 12 + 6 is the middle of row 1, which selects the second macro. FillLibrary names
    // macros m1, m2 and so on.
    QTest::mouseClick(m_test.handle(), Qt::LeftButton, {},
                      QPoint(list.left + 10, list.top + 12 + 6));
    EXPECT_EQ(state().macroList.SelectedMacro, 1);
    EXPECT_EQ(nameEdit().text(), QStringLiteral("m2"));
}

TEST_F(DispatcherTest, RenameNamesTheSelectedMacro)
{
    FillLibrary(library(), 2);
    state().macroList.SelectedMacro = 1;
    // Non-ASCII text in the name entry must reach the library's std::string name unchanged.
    nameEdit().setText(QStringLiteral("Şarjör"));
    dispatch(61);
    EXPECT_EQ(library().MacroNames[1], "Şarjör");
}

TEST_F(DispatcherTest, DeletingTheOnlyMacroLeavesTheNameEntry)
{
    FillLibrary(library(), 1);
    nameEdit().setText(QStringLiteral("m1"));
    // When the only macro is deleted, the count drops to 0 and the selection to 0, and the name
    // entry keeps its text instead of being cleared.
    dispatch(67);
    EXPECT_EQ(library().MacroCount, 0u);
    EXPECT_EQ(state().macroList.SelectedMacro, 0);
    EXPECT_EQ(nameEdit().text(), QStringLiteral("m1"));
}

TEST_F(DispatcherTest, DeletingTheLastOfSeveralSelectsTheNewLast)
{
    FillLibrary(library(), 3);
    state().macroList.SelectedMacro = 2;
    // Deleting index 2 of three leaves two macros, so the selection moves back to the new last
    // one, index 1, and the entry shows its name.
    dispatch(67);
    EXPECT_EQ(library().MacroCount, 2u);
    EXPECT_EQ(state().macroList.SelectedMacro, 1);
    EXPECT_EQ(nameEdit().text(), QStringLiteral("m2"));
}

TEST_F(DispatcherTest, EditorRecordsInTheFreeSlotAndCancelKeepsAll)
{
    FillLibrary(library(), 2);
    // With two macros, index 2 is the free slot after the last one, so the editor is opened with
    // an empty record.
    state().macroList.SelectedMacro = 2;
    m_windows.editorAnswer = clickMacro(kMacroLeftButton);
    dispatch(68);
    ASSERT_EQ(m_windows.editedRecords.size(), 1u);
    EXPECT_EQ(m_windows.editedRecords[0].eventCount, 0) << "the editor starts on the free slot";
    EXPECT_EQ(library().MacroCount, 3u);
    EXPECT_EQ(state().macroList.SelectedMacro, 3);
    // The editor's answer fills slot 2, the count becomes 3, and the selection moves on to the
    // next free row, 3.
    EXPECT_EQ(library().MacroSlots[2], clickMacro(kMacroLeftButton));

    // Without an answer, the scripted editor acts as cancelled, so slot 0 and the count stay as
    // they were.
    m_windows.editorAnswer.reset();
    state().macroList.SelectedMacro = 0;
    const MacroRecord before = library().MacroSlots[0];
    dispatch(68);
    EXPECT_EQ(library().MacroSlots[0], before);
    EXPECT_EQ(library().MacroCount, 3u);
}

TEST_F(DispatcherTest, FullLibraryEditsItsMacrosButRefusesANewOne)
{
    // 300 macros fill the library. An existing macro can still be edited without any message, but
    // the free slot at index 300 gets a refusal and no editor.
    FillLibrary(library(), 300);
    m_test.window().setLanguage(Language::English);
    m_windows.editorAnswer = clickMacro(kMacroLeftButton);
    state().macroList.SelectedMacro = 4;
    dispatch(68);
    EXPECT_EQ(m_windows.editedRecords.size(), 1u);
    EXPECT_EQ(library().MacroSlots[4], clickMacro(kMacroLeftButton));
    EXPECT_TRUE(prompts().messages().empty());

    state().macroList.SelectedMacro = 300;
    dispatch(68);
    EXPECT_EQ(m_windows.editedRecords.size(), 1u) << "no editor for a new macro";
    EXPECT_EQ(library().MacroCount, 300u);
    ASSERT_EQ(prompts().messages().size(), 1u);
    EXPECT_TRUE(prompts().messages()[0].text.startsWith(QStringLiteral("The macro list is full")))
        << prompts().messages()[0].text.toStdString();
}

TEST_F(DispatcherTest, SaveWithoutAFileDoesNothing)
{
    FillLibrary(library(), 2);
    // A fresh library has no file path, so Save neither asks for a file nor reports anything.
    dispatch(65);
    EXPECT_TRUE(prompts().messages().empty());
    EXPECT_TRUE(prompts().dialogs().empty());
}

TEST_F(DispatcherTest, SaveAsThenSaveWritesBothFiles)
{
    FillLibrary(library(), 2);
    const std::filesystem::path macroFile = scratch() / "a.mac";
    // Queues the path that the next scripted file dialog will return, so the Save As that follows
    // writes to a.mac.
    prompts().answerNextDialog(macroFile);
    dispatch(66);

    ASSERT_EQ(prompts().dialogs().size(), 1u);
    const FileDialogRequest& request = prompts().dialogs()[0].request;
    EXPECT_EQ(prompts().dialogs()[0].kind, ScriptedPrompts::DialogKind::Save);
    EXPECT_EQ(request.defaultExtension, QStringLiteral("mac"));
    EXPECT_EQ(request.initialName, QStringLiteral("*.mac"));
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, QStringLiteral("MACRO File (*.mac)"));
    EXPECT_EQ(request.filters[0].pattern, QStringLiteral("*.mac"));
    EXPECT_EQ(request.flags, FileDialogFlag::HideReadOnly | FileDialogFlag::ExtensionDifferent);

    EXPECT_TRUE(std::filesystem::exists(macroFile));
    // The name file is written beside the macro file, with the same stem and the extension .name.
    EXPECT_TRUE(std::filesystem::exists(scratch() / "a.name"));
    EXPECT_EQ(library().MacroFilePath, macroFile.string());
    EXPECT_EQ(settings().MacroFilePath, macroFile.string()) << "a profile names the new file";
    ASSERT_EQ(prompts().messages().size(), 1u);
    EXPECT_EQ(prompts().messages()[0].text, QStringLiteral("dosya kaydedildi"));
    EXPECT_EQ(prompts().messages()[0].caption, QStringLiteral("bitir"));

    // A later Save goes to the same two files without asking.
    library().MacroNames[0] = "renamed";
    // The paths are now known, so Save writes at once. Only one dialog has still been opened, and
    // reading the file back shows the new name.
    dispatch(65);
    EXPECT_EQ(prompts().dialogs().size(), 1u);
    auto reread = std::make_unique<MacroLibrary>();
    EXPECT_TRUE(LoadMacroLibrary(*reread, macroFile.string()));
    EXPECT_EQ(reread->MacroCount, 2u);
    EXPECT_EQ(reread->MacroNames[0], "renamed");
    EXPECT_EQ(prompts().messages().size(), 2u);
}

TEST_F(DispatcherTest, FailedSavesSayTheFileSaveFailed)
{
    FillLibrary(library(), 1);
    m_test.window().setLanguage(Language::English);

    // The folder does not exist. The message starts with the table's text, then adds the path and
    // the system's reason.
    prompts().answerNextDialog(scratch() / "missing-folder" / "a.mac");
    dispatch(66);
    ASSERT_EQ(prompts().messages().size(), 1u);
    // The table's text, then what failed and why.
    EXPECT_TRUE(prompts().messages()[0].text.startsWith(QStringLiteral("The file save failed\n")));
    EXPECT_TRUE(prompts().messages()[0].text.contains(QStringLiteral("missing-folder/a.mac")));
    EXPECT_TRUE(prompts().messages()[0].text.contains(QStringLiteral("No such file or directory")));
    EXPECT_EQ(prompts().messages()[0].caption, QStringLiteral("Error"));

    // The macro file could be written but the name file cannot: neither is.
    std::filesystem::create_directory(scratch() / "b.name");
    prompts().answerNextDialog(scratch() / "b.mac");
    dispatch(66);
    ASSERT_EQ(prompts().messages().size(), 2u);
    EXPECT_TRUE(prompts().messages()[1].text.startsWith(QStringLiteral("The file save failed\n")));
    EXPECT_TRUE(prompts().messages()[1].text.contains(QStringLiteral("b.name: Is a directory")));
    EXPECT_FALSE(std::filesystem::exists(scratch() / "b.mac"));
}

TEST_F(DispatcherTest, OpeningAMacroFileLoadsItAndShowsTheFirstName)
{
    // The source library is saved to set.mac and set.name through SaveMacroLibrary, then opened
    // through region 64, which must pick up the matching name file.
    auto source = std::make_unique<MacroLibrary>();
    FillLibrary(*source, 3);
    source->MacroFilePath = (scratch() / "set.mac").string();
    source->MacroNameFilePath = (scratch() / "set.name").string();
    ASSERT_TRUE(SaveMacroLibrary(*source));

    prompts().answerNextDialog(scratch() / "set.mac");
    dispatch(64);
    EXPECT_EQ(prompts().dialogs()[0].kind, ScriptedPrompts::DialogKind::Open);
    EXPECT_EQ(prompts().dialogs()[0].request.flags, FileDialogFlags(FileDialogFlag::HideReadOnly));
    EXPECT_EQ(library().MacroCount, 3u);
    EXPECT_EQ(library().MacroNames[2], "m3");
    EXPECT_EQ(library().MacroNameFilePath, (scratch() / "set.name").string());
    EXPECT_EQ(nameEdit().text(), QStringLiteral("m1"));
    EXPECT_TRUE(prompts().messages().empty());
}

TEST_F(DispatcherTest, AFileThatIsNoMacroFileChangesNothing)
{
    FillLibrary(library(), 2);
    library().MacroFilePath = (scratch() / "mine.mac").string();
    library().MacroNameFilePath = (scratch() / "mine.name").string();
    const std::filesystem::path text = scratch() / "notes.mac";
    // The text is long enough to pass any size check for a header, so the file is refused for its
    // content, not its length.
    std::ofstream(text) << "not a macro file at all, but long enough to hold a header......";

    prompts().answerNextDialog(text);
    dispatch(64);
    // Both the count and the saved path stay as they were, and one message reports the refusal.
    EXPECT_EQ(library().MacroCount, 2u);
    EXPECT_EQ(library().MacroFilePath, (scratch() / "mine.mac").string())
        << "Save must not overwrite the file that failed to open";
    EXPECT_EQ(prompts().messages().size(), 1u);

    // Cancelling the dialog changes nothing either, silently.
    dispatch(64);
    EXPECT_EQ(prompts().messages().size(), 1u);
}

// --- Profiles and uploads -----------------------------------------------------------------

TEST_F(DispatcherTest, ProfileSlotLoadsItsFileAndIsMarked)
{
    // The profile file for slot 2 is saved with XDpi 4. Region 116 loads that file and sets the
    // Settings2 mark.
    auto saved = std::make_unique<SettingsRecord>(settings());
    (*saved)[XDpi] = 4;
    (*saved)[Rate125Hz] = 1;
    (*saved)[Rate500Hz] = 0;
    ASSERT_TRUE(
        SaveProfile(m_test.window().services().paths.profile(2), *saved, Language::Turkish));

    dispatch(116);
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_EQ(settings()[Rate125Hz], 1);
    EXPECT_EQ(settings()[Settings2], 1);

    // A slot without a file gives the factory values and is marked all the same.
    dispatch(119);
    EXPECT_EQ(settings()[XDpi], DefaultSettings[XDpi]);
    EXPECT_EQ(settings()[Settings5], 1);
    EXPECT_EQ(settings()[Settings2], 0);
}

TEST_F(DispatcherTest, ProfileSavedInEnglishLoadsWholeInATurkishWindow)
{
    m_test.window().setLanguage(Language::English);
    auto saved = std::make_unique<SettingsRecord>(settings());
    (*saved)[Button5] = FunctionCode(ButtonFunction::Keyboard);
    saved->KeyCombo[4] = {70, 46}; // LCtrl+A
    (*saved)[Button6] = FunctionCode(ButtonFunction::Macro);
    // The result of AssignMacroImage is discarded on purpose. The test only needs button 6 to hold
    // the right-button click as its macro image.
    static_cast<void>(AssignMacroImage(*saved, 5, clickMacro(kMacroRightButton)));
    (*saved)[Colorful] = 1;
    (*saved)[SingleColor] = 0;
    (*saved)[Breathing] = 1;
    (*saved)[GLED] = 0;
    (*saved)[LightOff3] = 1;
    (*saved)[AlwaysOn3] = 0;
    ASSERT_TRUE(
        SaveProfile(m_test.window().services().paths.profile(3), *saved, Language::English));

    m_test.window().setLanguage(Language::Turkish);
    // The settings are cleared before loading, so every value checked afterwards must come from
    // the file saved in English.
    settings() = SettingsRecord{};
    dispatch(117);
    // Every region with an English label must match the saved value, except the profile and page
    // radio groups, whose marks depend on the load itself.
    for (int region = 0; region < kRegionCount; ++region) {
        if (RadioGroupOf(region) != RadioGroup::Profile &&
            RadioGroupOf(region) != RadioGroup::Page &&
            !LookupText(TextTable::RegionLabelTable, region, Language::English).empty()) {
            EXPECT_EQ(settings().RegionValues[region], saved->RegionValues[region]) << region;
        }
    }
    EXPECT_EQ(settings().KeyCombo, saved->KeyCombo);
    EXPECT_EQ(settings().MacroImage, saved->MacroImage);
    EXPECT_EQ(settings().MacroImageLength, saved->MacroImageLength);

    // After Apply, the mouse's memory must hold exactly the reports built from the profile as it
    // was saved.
    dispatch(129);
    EXPECT_EQ(m_test.mouse().memory().settings, BuildSettingsReport(*saved));
    EXPECT_EQ(m_test.mouse().memory().buttonMap, BuildButtonMapReport(*saved).report);
}

TEST_F(DispatcherTest, AFileThatIsNoProfileIsRefusedByNameAndChangesNothing)
{
    m_test.window().setLanguage(Language::English);
    // A file that is not in INI form. The message names only the file's name, not its full path,
    // and the settings stay as they were.
    std::ofstream(scratch() / "x.ini") << "root:x:0:0:root:/root:/bin/bash\n";
    const auto before = settings().RegionValues;
    prompts().answerNextDialog(scratch() / "x.ini");
    dispatch(120);
    EXPECT_EQ(lastMessage(), QStringLiteral("x.ini is not a settings file. The current settings "
                                            "are kept."));
    EXPECT_EQ(settings().RegionValues, before);
}

TEST_F(DispatcherTest, LoadConfigurationAsksForAnExistingIniFile)
{
    const auto before = settings().RegionValues;
    // No answer is queued, so the dialog is cancelled. The request still shows the INI filter and
    // the FileMustExist flag.
    dispatch(120);
    ASSERT_EQ(prompts().dialogs().size(), 1u);
    const FileDialogRequest& request = prompts().dialogs()[0].request;
    EXPECT_EQ(request.defaultExtension, QStringLiteral("ini"));
    EXPECT_EQ(request.initialName, QStringLiteral("*.ini"));
    EXPECT_EQ(request.filters[0].description, QStringLiteral("INI File (*.ini)"));
    EXPECT_EQ(request.flags, FileDialogFlag::HideReadOnly | FileDialogFlag::FileMustExist);
    EXPECT_EQ(settings().RegionValues, before) << "cancelled";

    auto saved = std::make_unique<SettingsRecord>(settings());
    (*saved)[XSpeed] = 8;
    // This time a profile with XSpeed 8 is saved and queued, so the second Load takes it.
    ASSERT_TRUE(SaveProfile(scratch() / "mine.ini", *saved, Language::Turkish));
    prompts().answerNextDialog(scratch() / "mine.ini");
    dispatch(120);
    EXPECT_EQ(settings()[XSpeed], 8);
}

TEST_F(DispatcherTest, ApplySendsTheSettingsAndSaysSoInTheCurrentLanguage)
{
    m_test.window().setLanguage(Language::English);
    settings()[XDpi] = 3;
    settings()[Button4] = FunctionCode(ButtonFunction::VolumeUp);
    // Apply goes through a real click. It reports success in English, writes both reports to the
    // mouse, and leaves the window open.
    click(129);

    ASSERT_EQ(prompts().messages().size(), 1u);
    EXPECT_EQ(prompts().messages()[0].text, QStringLiteral("Download the program to complete"));
    EXPECT_EQ(prompts().messages()[0].caption, QStringLiteral("Succeed"));
    EXPECT_EQ(m_test.mouse().memory().settings, BuildSettingsReport(settings()));
    EXPECT_EQ(m_test.mouse().memory().buttonMap, BuildButtonMapReport(settings()).report);
    EXPECT_TRUE(m_test.window().isVisible());
}

// download.bin is only a copy: the upload goes on, and the window says so once, not on
// every later Apply.
TEST_F(DispatcherTest, AnUnwritableDownloadCopyIsReportedOnce)
{
    m_test.window().setLanguage(Language::English);
    // A directory at the path of the download copy makes that copy impossible to write while the
    // upload itself still works.
    std::filesystem::create_directories(m_test.window().services().paths.downloadFile());
    click(129);
    click(129);

    // There are three messages over two Applies: success, one warning, and success again. The
    // second Apply does not repeat the warning.
    ASSERT_EQ(prompts().messages().size(), 3u);
    EXPECT_EQ(prompts().messages()[0].text, QStringLiteral("Download the program to complete"));
    EXPECT_EQ(prompts().messages()[1].caption, QStringLiteral("Warning"));
    EXPECT_TRUE(
        prompts().messages()[1].text.contains(QStringLiteral("download.bin: Is a directory")))
        << prompts().messages()[1].text.toStdString();
    EXPECT_EQ(prompts().messages()[2].text, QStringLiteral("Download the program to complete"));
    EXPECT_EQ(m_test.mouse().memory().settings, BuildSettingsReport(settings()));
}

void fillEveryButtonWithAFullMacro(SettingsRecord& settings)
{
    // Button 0 is skipped. Each other button gets the Macro function, a 0x20 byte at every tenth
    // index for each of kMaxMacroRecords records, and the greatest image length.
    for (int button = 1; button < kButtonCount; ++button) {
        settings.RegionValues[static_cast<std::size_t>(button)] =
            FunctionCode(ButtonFunction::Macro);
        for (int record = 0; record < kMaxMacroRecords; ++record) {
            settings.MacroImage[static_cast<std::size_t>(button)]
                               [static_cast<std::size_t>(record * 10)] = 0x20;
        }
        settings.MacroImageLength[static_cast<std::size_t>(button)] = kMaxMacroImageLength;
    }
}

TEST_F(DispatcherTest, SettingsThatDoNotFitAreRefusedNamingTheButton)
{
    m_test.window().setLanguage(Language::English);
    fillEveryButtonWithAFullMacro(settings());
    // The memory is snapshotted and the transfer log cleared, so the checks below can show that
    // the refusal sent nothing.
    const VirtualMouseMemory before = m_test.mouse().memory();
    m_test.mouse().clearTransfers();

    click(129);
    ASSERT_EQ(prompts().messages().size(), 1u);
    EXPECT_TRUE(prompts().messages()[0].text.startsWith(QStringLiteral("Button ")))
        << prompts().messages()[0].text.toStdString();
    EXPECT_TRUE(m_test.mouse().transfers().empty());
    EXPECT_EQ(m_test.mouse().memory().buttonMap, before.buttonMap);

    // OK does not end the program with settings that were never sent.
    click(128);
    EXPECT_TRUE(m_test.window().isVisible());
    EXPECT_TRUE(m_test.mouse().transfers().empty());
}

TEST_F(DispatcherTest, FactoryConfigurationLoadsDefSetAndUploadsIt)
{
    m_test.window().setLanguage(Language::English);
    // The factory profile holds only XDpi 4. Region 122 loads it, uploads the result, and reports
    // success.
    m_test.writeFactoryProfile("[Setting]\nXDpi=0x4\n");
    settings()[XDpi] = 0;
    click(122);
    EXPECT_EQ(settings()[XDpi], 4);
    EXPECT_EQ(m_test.mouse().memory().settings, BuildSettingsReport(settings()));
    EXPECT_EQ(lastMessage(), QStringLiteral("Download the program to complete"));
}

TEST_F(DispatcherTest, ShippedFactoryConfigurationUploadsTheFactorySettingsInEveryLanguage)
{
    // BEXLAN_SOURCE_DIR points at the source tree, so the test uses the DefSet.ini that ships with
    // the program, overwriting the fixture's own copy.
    std::filesystem::copy_file(BEXLAN_SOURCE_DIR "/data/DefSet.ini",
                               m_test.dataDirectory() / "DefSet.ini",
                               std::filesystem::copy_options::overwrite_existing);
    for (const Language language :
         {Language::Turkish, Language::TraditionalChinese, Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        m_test.window().setLanguage(language);
        // Button8 and RLED are changed before each run, so the upload must replace them with the
        // factory values, not carry them over.
        settings()[Button8] = FunctionCode(ButtonFunction::Mute);
        settings()[RLED] = 9;
        dispatch(122);
        EXPECT_EQ(m_test.mouse().memory().settings, FactoryMemory().settings);
        EXPECT_EQ(m_test.mouse().memory().buttonMap, FactoryMemory().buttonMap);
        EXPECT_EQ(settings()[AlwaysOn1], 1);
    }
}

// --- The end of the window ----------------------------------------------------------------

TEST(DispatcherEnd, CloseCancelAndOkEndTheProgramOnlyOkUploads)
{
    // Regions 124 and 130 end the dialog as Rejected, and region 128 as Accepted.
    const std::pair<int, QDialog::DialogCode> cases[] = {
        {124, QDialog::Rejected}, {130, QDialog::Rejected}, {128, QDialog::Accepted}};
    for (const auto& [region, code] : cases) {
        SCOPED_TRACE(region);
        // Each case needs a fresh window, because the click closes the one it hits.
        TestWindow test;
        test.start();
        test.mouse().clearTransfers();
        QTest::mouseClick(test.handle(), Qt::LeftButton, {}, CentreOf(region));
        EXPECT_FALSE(test.window().isVisible());
        EXPECT_EQ(test.window().result(), code);
        const bool uploaded = !test.mouse().transfers().empty();
        // Of the three ways to end, only region 128 sends anything to the mouse.
        EXPECT_EQ(uploaded, region == 128);
    }
}

} // namespace
} // namespace bexlan
