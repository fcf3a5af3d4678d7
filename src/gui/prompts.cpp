/*
 * Carries out the Prompts interface twice: QtPrompts shows Qt message boxes and file dialogs
 * parented to the modal window in front, while ConsolePrompts writes to stderr and answers
 * nothing. Opening and saving share one helper that turns a FileDialogRequest into a configured
 * QFileDialog and returns the first selected path, or nullopt when the dialog is cancelled. Paths
 * cross between Qt strings and std::filesystem through QFile's file-name encoding.
 * KeepDialogSettingsIn redirects Qt's user-scope settings for the native and INI formats.
 */
#include "gui/prompts.h"

#include "gui/drawing.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringList>

#include <cstdio>

namespace bexlan {

namespace {

// Maps the program's icon kinds onto Qt's; None leaves the switch and becomes NoIcon, as would any
// value outside the enumeration.
QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window the boxes belong to: the modal one in front, if any.
QWidget* owner()
{
    // Null when no modal window is open, so a box shown before the main window runs has no parent.
    return QApplication::activeModalWidget();
}

std::optional<std::filesystem::path> runFileDialog(const FileDialogRequest& request,
                                                   QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner());
    dialog.setAcceptMode(mode);
    QStringList filters;
    // Each filter becomes one Qt name filter: a description without parentheses gets its pattern
    // appended, so "Text files" with "*.txt" becomes "Text files (*.txt)", while a description
    // already holding '(' is used unchanged and its pattern ignored.
    for (const FileFilter& filter : request.filters) {
        const QString description = FromUtf8(filter.description);
        // Qt reads the patterns from the parentheses of the description.
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + FromUtf8(filter.pattern) +
                              QLatin1Char(')'));
    }
    dialog.setNameFilters(filters);
    // Qt appends this suffix to a typed name that has none.
    dialog.setDefaultSuffix(FromUtf8(request.defaultExtension));
    if (mode == QFileDialog::AcceptOpen) {
        // Opening demands an existing file only when FileMustExist is set; otherwise any typed
        // name is accepted.
        dialog.setFileMode(request.flags.testFlag(FileDialogFlag::FileMustExist)
                               ? QFileDialog::ExistingFile
                               : QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt's overwrite confirmation is turned off unless the request sets OverwritePrompt.
        dialog.setOption(QFileDialog::DontConfirmOverwrite,
                         !request.flags.testFlag(FileDialogFlag::OverwritePrompt));
    }
    dialog.setOption(QFileDialog::ReadOnly, false);
    // A wildcard initial name only chooses the filter; a real one is preselected.
    const QString initialName = FromUtf8(request.initialName);
    if (!initialName.isEmpty() && !initialName.contains(QLatin1Char('*')) &&
        !initialName.contains(QLatin1Char('?'))) {
        dialog.selectFile(initialName);
    }
    // Cancelling, or accepting with nothing selected, gives nullopt; otherwise only the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ToFilesystemPath(dialog.selectedFiles().constFirst());
}

} // namespace

void QtPrompts::message(std::string_view text, std::string_view caption, MessageIcon icon)
{
    // A modal box with a single OK button; returns once it is dismissed.
    QMessageBox box(toQtIcon(icon), FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, owner());
    box.setPalette(MessageBoxPalette());
    box.exec();
}

std::optional<std::filesystem::path> QtPrompts::openFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptOpen);
}

std::optional<std::filesystem::path> QtPrompts::saveFile(const FileDialogRequest& request)
{
    return runFileDialog(request, QFileDialog::AcceptSave);
}

bool QtPrompts::ask(const Question& question)
{
    // Starts with no buttons, so only the two labelled ones added below are shown.
    QMessageBox box(QMessageBox::Warning, FromUtf8(question.caption), FromUtf8(question.text),
                    QMessageBox::NoButton, owner());
    box.setPalette(MessageBoxPalette());
    QPushButton* proceed = box.addButton(FromUtf8(question.proceed), QMessageBox::DestructiveRole);
    QPushButton* back = box.addButton(FromUtf8(question.back), QMessageBox::RejectRole);
    // Enter and Escape alike keep what would be lost.
    box.setDefaultButton(back);
    box.setEscapeButton(back);
    box.exec();
    // Every way of closing other than the proceed button, Escape included, gives false.
    return box.clickedButton() == proceed;
}

void ConsolePrompts::message(std::string_view text, std::string_view caption, MessageIcon)
{
    // The views need not end in a null character, so their lengths go to %.*s; the icon is
    // ignored.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

// Nobody can choose a file, so both dialogs act as if cancelled.
std::optional<std::filesystem::path> ConsolePrompts::openFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<std::filesystem::path> ConsolePrompts::saveFile(const FileDialogRequest&)
{
    return std::nullopt;
}

bool ConsolePrompts::ask(const Question& question)
{
    // Prints the question along with the answer it takes, back, then returns false, which is what
    // QtPrompts::ask returns when back is chosen.
    std::fprintf(stderr, "%s: %s (%s)\n", question.caption.c_str(), question.text.c_str(),
                 question.back.c_str());
    return false;
}

void KeepDialogSettingsIn(const std::filesystem::path& directory)
{
    const QString path = FromFilesystemPath(directory);
    // QSettings::setPath affects only settings objects created afterwards, which is why this must
    // run before the first dialog.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, path);
    }
}

std::filesystem::path ToFilesystemPath(const QString& path)
{
    // encodeName yields the bytes in the file-name encoding, which the path keeps as its native
    // bytes.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString FromFilesystemPath(const std::filesystem::path& path)
{
    // The reverse of ToFilesystemPath: the native bytes are decoded back into a QString.
    return QFile::decodeName(path.native().c_str());
}

} // namespace bexlan
