/*
 * Builds the key-combination window on SkinnedCaptureWindow: the base class runs the skinned
 * frame, while this class maps pointer positions to KeyWindowRegion buttons. It passes hovers,
 * releases and activations to its KeyCapture and hands each result to showResponse. Drawing paints
 * the pressed picture under the hot button, then every entry of Texts. RunKeyCombinationWindow
 * runs the window modally and returns the capture's chosen combination only when the dialog is
 * accepted.
 */
#include "gui/single_key_window.h"

#include "core/button_functions.h"
#include "dispatch/window_regions.h"
#include "gui/drawing.h"
#include "gui/qt_strings.h"
#include "gui/skin_images.h"
#include "gui/text_fitting.h"
#include "look/skin_surfaces.h"

#include <QPainter>

namespace bexlan {

namespace {

QRect keyWindowRect(KeyWindowRegion region)
{
    return ToQRect(KeyWindowRect(region));
}

} // namespace

CSingleKey::CSingleKey(const MacroWindowContext& context, QWidget* parent)
    : SkinnedCaptureWindow(context, SingleKeyMask, SingleKeyNormal, context.fonts.LargeFont,
                           QSize(kKeyWindowSize.width, kKeyWindowSize.height), kKeyWindowRectCount,
                           parent)
{
    setObjectName(QStringLiteral("CSingleKey"));
    // The title is the keyboard function's name from the function-name table.
    setWindowTitle(text(TextTable::FunctionNameTable,
                        FunctionNameEntry(FunctionCode(ButtonFunction::Keyboard))));
    // Focus starts on the combination with capture set to Recording, so keys are recorded from the
    // first press.
    focus() =
        DialogFocus{RegionIndex(KeyWindowRegion::Combination), false, bexlan::Capture::Recording};
}

CSingleKey::~CSingleKey()
{
    // Gives back the keyboard relay, so it is not kept once the window is gone.
    releaseRelay();
}

int CSingleKey::regionAt(const QPoint& pos) const
{
    // The capture layout's hit test picks the button; RegionIndex turns it into the base class's
    // integer region.
    return RegionIndex(KeyWindowButtonAt(pos.x(), pos.y()));
}

QRect CSingleKey::regionRect(int region) const
{
    return keyWindowRect(static_cast<KeyWindowRegion>(region));
}

void CSingleKey::followPointer(int region, const QPoint&)
{
    // Hovering and releasing both ask the capture and show the response it returns.
    showResponse(m_capture.PointerAt(static_cast<KeyWindowRegion>(region)));
}

void CSingleKey::releaseRegion(int region, const QPoint&)
{
    showResponse(m_capture.Release(static_cast<KeyWindowRegion>(region)));
}

void CSingleKey::drawContents(QPainter& painter)
{
    const KeyWindowRegion hot = HotButton();
    // Only a hot button gets the pressed picture, drawn over that button's rectangle.
    if (hot != KeyWindowRegion::None)
        drawSkinPart(painter, SingleKeyDown, keyWindowRect(hot));
    DrawTexts(painter, Texts());
}

std::vector<DrawnText> CSingleKey::Texts() const
{
    // The combination comes first, centred in large white type on its area's skin background; the
    // button labels, the key-reach notice and the grey recording hint follow.
    std::vector<DrawnText> texts{
        {keyWindowRect(KeyWindowRegion::Combination), Qt::AlignCenter | Qt::TextSingleLine,
         QString::fromStdString(m_capture.CombinationText()), fonts().LargeFont, QColor(kWhiteText),
         KeyWindowTextBackground(KeyWindowRegion::Combination, SkinLook::Normal)}};
    for (const RegionLabel& label : m_capture.Labels(language(), HotButton())) {
        const auto button = static_cast<KeyWindowRegion>(label.region);
        texts.push_back(LabelText(label, keyWindowRect(button),
                                  KeyWindowTextBackground(button, label.look), fonts()));
    }
    addKeyReachNotice(texts, kKeyWindowNoticeRect, SkinWindow::KeyWindow);
    texts.push_back(
        {ToQRect(kKeyWindowHintRect), Qt::AlignCenter | Qt::TextSingleLine,
         FromUtf8(RecordingHint(focus().capture, language())), fonts().SmallFont, QColor(kGreyText),
         SurfaceAt(SkinWindow::KeyWindow, kKeyWindowHintRect.left, kKeyWindowHintRect.top)});
    return texts;
}

DialogKeyCommand CSingleKey::keyCommand(NavKey key) const
{
    return KeyWindowKeyCommand(focus(), key);
}

void CSingleKey::activate(int region)
{
    // Keyboard and assistive activation do what a pointer release on the same region does.
    showResponse(m_capture.Release(static_cast<KeyWindowRegion>(region)));
}

std::vector<AccessibleControl> CSingleKey::accessibleControls() const
{
    return KeyWindowControls(m_capture, language(), focus());
}

void CSingleKey::performAccessibleAction(int id, ControlAction)
{
    // The kind of action is ignored; every action activates the control.
    activate(id);
}

std::optional<KeyCombination> RunKeyCombinationWindow(QWidget* parent,
                                                      const MacroWindowContext& context)
{
    CSingleKey window(context, parent);
    // Any result other than Accepted gives nullopt; on acceptance the result is whatever the
    // capture's Chosen returns.
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.Capture().Chosen();
}

} // namespace bexlan
