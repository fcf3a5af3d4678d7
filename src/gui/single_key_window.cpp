#include "gui/single_key_window.h"

#include "core/button_functions.h"
#include "dispatch/window_regions.h"
#include "gui/drawing.h"
#include "gui/keyboard_relay.h"
#include "gui/skin_images.h"
#include "gui/text_fitting.h"
#include "look/skin_surfaces.h"

#include <QPainter>

namespace bexlan {

namespace {

// The labels' entries of KeyWindowTextTable.
enum KeyWindowText : int { OkText = 0, CancelText = 1 };

QRect keyWindowRect(KeyWindowRegion region)
{
    return ToQRect(KeyWindowRect(region));
}

} // namespace

CSingleKey::CSingleKey(const MacroWindowContext& context, QWidget* parent)
    : SkinnedMacroWindow(context, SingleKeyMask, SingleKeyNormal, context.fonts.LargeFont,
                         QSize(kKeyWindowSize.width, kKeyWindowSize.height), kKeyWindowRectCount,
                         parent)
{
    setObjectName(QStringLiteral("CSingleKey"));
    setWindowTitle(text(TextTable::FunctionNameTable,
                        FunctionNameEntry(FunctionCode(ButtonFunction::Keyboard))));
}

CSingleKey::~CSingleKey()
{
    if (relay() != nullptr)
        relay()->ReleaseFor(this);
}

void CSingleKey::showEvent(QShowEvent* event)
{
    SkinnedMacroWindow::showEvent(event);
    if (relay() != nullptr)
        relay()->Claim(this);
    setFocus(Qt::OtherFocusReason);
}

void CSingleKey::done(int result)
{
    // Every way out hands the keyboard back first.
    if (relay() != nullptr)
        relay()->ReleaseFor(this);
    SkinnedMacroWindow::done(result);
}

bool CSingleKey::event(QEvent* event)
{
    if (event->type() == KeyDownMessage || event->type() == KeyUpMessage) {
        if (event->type() == KeyUpMessage)
            m_capture.KeyUp();
        else if (relay() != nullptr)
            m_capture.KeyDown(relay()->LastKeyIndex());
        update(keyWindowRect(KeyWindowRegion::Combination));
        return true;
    }
    return SkinnedMacroWindow::event(event);
}

int CSingleKey::regionAt(const QPoint& pos) const
{
    return RegionIndex(KeyWindowButtonAt(pos.x(), pos.y()));
}

QRect CSingleKey::regionRect(int region) const
{
    return keyWindowRect(static_cast<KeyWindowRegion>(region));
}

void CSingleKey::followPointer(int region, const QPoint&)
{
    invalidateRegion(region);
}

void CSingleKey::releaseRegion(int region, const QPoint&)
{
    switch (static_cast<KeyWindowRegion>(region)) {
    case KeyWindowRegion::Ok:
        accept();
        break;
    case KeyWindowRegion::Cancel:
        reject();
        break;
    default:
        break;
    }
}

void CSingleKey::drawContents(QPainter& painter)
{
    const KeyWindowRegion hot = HotButton();
    if (hot != KeyWindowRegion::None)
        drawSkinPart(painter, SingleKeyDown, keyWindowRect(hot));
    DrawTexts(painter, Texts());
}

std::vector<DrawnText> CSingleKey::Texts() const
{
    const QFont& large = fonts().LargeFont;
    const KeyWindowRegion hot = HotButton();
    std::vector<DrawnText> texts{
        {keyWindowRect(KeyWindowRegion::Combination), Qt::AlignCenter | Qt::TextSingleLine,
         QString::fromStdString(FormatKeyCombination(m_capture.HeldKeys())), large,
         QColor(kWhiteText),
         KeyWindowTextBackground(KeyWindowRegion::Combination, SkinLook::Normal)}};
    const auto label = [&](KeyWindowRegion button, KeyWindowText entry) {
        const bool lit = hot == button;
        texts.push_back({keyWindowRect(button), Qt::AlignCenter | Qt::TextSingleLine,
                         text(TextTable::KeyWindowTextTable, entry), large,
                         QColor(lit ? kWhiteText : kBlueText),
                         KeyWindowTextBackground(button, lit ? SkinLook::Hot : SkinLook::Normal)});
    };
    label(KeyWindowRegion::Ok, OkText);
    label(KeyWindowRegion::Cancel, CancelText);
    addKeyReachNotice(texts, kKeyWindowNoticeRect, SkinWindow::KeyWindow);
    return texts;
}

std::optional<KeyCombination> RunKeyCombinationWindow(QWidget* parent,
                                                      const MacroWindowContext& context)
{
    CSingleKey window(context, parent);
    if (window.exec() != QDialog::Accepted || window.HeldKeys()[0] == kNoKey)
        return std::nullopt;
    return window.HeldKeys();
}

} // namespace bexlan
