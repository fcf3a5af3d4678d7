// The keyboard of the macro windows: focus stops, the ring, and a capture window's recording.
#include "gui/accessibility.h"
#include "gui/keyboard_relay.h"
#include "gui/skinned_dialog.h"

#include <QKeyEvent>

namespace bexlan {

void SkinnedMacroWindow::keyPressEvent(QKeyEvent* event)
{
    const std::optional<NavKey> key = NavKeyOf(*event);
    // Keys that NavKeyOf does not recognise get a default-constructed command, which goes through
    // the same switch.
    const DialogKeyCommand command = key ? keyCommand(*key) : DialogKeyCommand{};
    switch (command.kind) {
    case DialogKeyKind::None:
        // Keys without a command go to the base dialog and leave the focus ring as it was.
        SkinnedDialog::keyPressEvent(event);
        return;
    case DialogKeyKind::Focus:
        m_focus.stop = command.region;
        break;
    case DialogKeyKind::Activate:
        // Repeats of a held key do not activate again; they only show the ring and are accepted.
        if (event->isAutoRepeat())
            break;
        // The ring is shown and a repaint requested before the region is activated.
        m_focus.visible = true;
        update();
        activate(command.region);
        event->accept();
        return;
    case DialogKeyKind::Step:
        step(command.region, command.steps);
        break;
    case DialogKeyKind::MoveInList:
        moveInList(command.steps);
        break;
    case DialogKeyKind::Record:
        if (!event->isAutoRepeat())
            record();
        break;
    }
    m_focus.visible = true;
    update();
    event->accept();
}

bool SkinnedMacroWindow::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab use the same key table as key presses; returning false when it gives no
    // focus stop lets Qt move the focus its own way.
    const DialogKeyCommand command = keyCommand(next ? NavKey::Tab : NavKey::BackTab);
    if (command.kind != DialogKeyKind::Focus)
        return false;
    m_focus.stop = command.region;
    m_focus.visible = true;
    update();
    return true;
}

QRect SkinnedMacroWindow::focusRingRect() const
{
    // An empty rectangle stands for no ring.
    return m_focus.visible ? regionRect(m_focus.stop) : QRect();
}

// No-op defaults for windows without steppers, lists or a record area; SkinnedCaptureWindow
// overrides record.
void SkinnedMacroWindow::step(int, int) {}

void SkinnedMacroWindow::moveInList(int) {}

void SkinnedMacroWindow::record() {}

void SkinnedCaptureWindow::record()
{
    focus().capture = bexlan::Capture::Recording;
    if (relay() != nullptr)
        relay()->Claim(this);
    update();
}

void SkinnedCaptureWindow::stopRecording()
{
    // Keys still held are given up first and the model's answer is drawn, before the relay is
    // handed back.
    showResponse(keyTaker().AbandonHeldKeys());
    focus().capture = bexlan::Capture::Stopped;
    focus().visible = true;
    releaseRelay();
    update();
}

} // namespace bexlan
