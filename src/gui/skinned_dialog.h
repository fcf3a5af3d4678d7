#pragma once

#include "control/pointer_state.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_response.h"
#include "dispatch/accessible_control.h"
#include "dispatch/region_table.h"
#include "gui/drawing.h"
#include "gui/fonts.h"
#include "keyboard/key_capture_reach.h"
#include "look/skin_surfaces.h"
#include "text/language_tables.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

class QKeyEvent;
class QPainter;

namespace bexlan {

class KeyboardRelay;
class Prompts;
class SkinImages;
class WindowMask;

// What the macro windows draw with, and the relay the capture windows take keys from (null:
// they receive none); all of it outlives the window.
struct MacroWindowContext {
    SkinImages& skins;
    const Fonts& fonts;
    Language language = Language::Turkish;
    KeyboardRelay* relay = nullptr;
    // Whether the capture windows get the desktop's keys or only their own.
    KeyCaptureReach keyReach = KeyCaptureReach::WholeDesktop;
    // Where the windows ask before throwing work away; null: they do not ask.
    Prompts* prompts = nullptr;
};

// Text colours shared by the macro windows.
inline constexpr QRgb kWhiteText = ToQRgb(skin::kTextWhite);
inline constexpr QRgb kGreyText = ToQRgb(skin::kTextGrey);
inline constexpr QRgb kBlueText = ToQRgb(skin::kTextBlue);

QRect ToQRect(const Rect& rect);
Rect FromQRect(const QRect& rect);
QPoint ToQPoint(Point point);
Point FromQPoint(const QPoint& point);

// One text of a window's frame: where and how it is drawn, with what starting font and pen,
// and what the skin shows under it.
struct DrawnText {
    QRect rect;
    int flags = 0; // as DrawFittedText takes them
    QString text;
    QFont font;
    QColor pen;
    Fill background;
};

// Draws the texts in order, each fitted to its rectangle.
void DrawTexts(QPainter& painter, const std::vector<DrawnText>& texts);

// The colour of a macro window's text in `tone`.
QColor ToneColour(TextTone tone);

// A region's label as the macro windows draw it, on the region's `rect` over `background`.
DrawnText LabelText(const RegionLabel& label, const QRect& rect, const Fill& background,
                    const Fonts& fonts);

// Whether a window forgets the region under the pointer when the pointer leaves it.
enum class HoverOnLeave { Keep, Clear };

// The common part of the four skinned windows: a frameless dialog that composes every frame
// itself and handles the pointer the same way. Each press, move and release inside the window
// is hit-tested against the window's regions, the region under the pointer and the one before
// it are drawn again when they differ, and a press outside every region drags the window until
// the release. The window says what its regions are and what a press or release on one does.
//
// Frames are composed at the window's device pixel ratio, from skin pictures of that density;
// regions stay in window pixels. Where the platform composites, the window is translucent and
// its frames are transparent outside the shape; elsewhere the outside takes the mask's colour
// and the shape hides it.
class SkinnedDialog : public QDialog {
    Q_OBJECT
public:
    // The frame exactly as the paint handler composes it.
    const QImage& composeFrame() { return composeFrame(devicePixelRatioF(), m_outside); }
    // The frame at another density (a screenshot at a scale), or with the outside drawn
    // another way. The result has the given device pixel ratio.
    const QImage& composeFrame(qreal ratio, Outside outside = Outside::KeyColour)
    {
        return composeFrameAt(ratio, outside);
    }
    // How this window's frames draw the outside of the shape on screen.
    Outside outside() const { return m_outside; }

    // Asks for `region` to be drawn again, without erasing; nothing for "no region" or a
    // region without a place on screen.
    void invalidateRegion(int region);

    // What assistive technology sees of the window's controls (gui/accessibility.h), and
    // an action it performs on control `id`.
    virtual std::vector<AccessibleControl> accessibleControls() const { return {}; }
    virtual void performAccessibleAction(int id, ControlAction action);
    // The child widget that is control `id` (it answers for itself), or null.
    virtual QWidget* controlWidget(int id) const;

protected:
    // `noRegion` is the window's number for "no region": one past its last region.
    SkinnedDialog(int noRegion, HoverOnLeave onLeave, Qt::WindowFlags flags, QWidget* parent);

    // Composes a frame at `ratio`; what composeFrame returns.
    virtual const QImage& composeFrameAt(qreal ratio, Outside outside) = 0;
    // Where the window keeps the pointer's state.
    virtual PointerState& pointer() = 0;
    // The region under a client point, or noRegion().
    virtual int regionAt(const QPoint& pos) const = 0;
    // A region's rectangle; an empty one for a number that is no region.
    virtual QRect regionRect(int region) const = 0;
    // What else follows the pointer, such as the list row under it: called at every hit
    // test with the region found, before HotRegion takes it.
    virtual void followPointer(int region, const QPoint& pos);
    // A left press on a region.
    virtual void pressRegion(int region, const QPoint& pos);
    // A left release that ends no drag, on a region or on noRegion().
    virtual void releaseRegion(int region, const QPoint& pos) = 0;

    // Where the keyboard focus ring is drawn, in client coordinates; empty for none.
    virtual QRect focusRingRect() const;

    // Sets HotRegion for a client point, drawing again what changed.
    void hitTest(const QPoint& pos);
    bool isDragging() { return pointer().Dragging == DragState::Dragging; }
    int noRegion() const { return m_noRegion; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void beginDrag(const QPoint& clientPos);

    int m_noRegion;
    HoverOnLeave m_onLeave;
    Outside m_outside;
    // The controls as assistive technology was last told of them.
    std::vector<AccessibleControl> m_announced;
};

// The common drawing of the three macro windows: shaped by their mask and centred on the
// screen when made, every frame composed from their base picture and their own drawing, in
// the language they were opened in.
class SkinnedMacroWindow : public SkinnedDialog {
    Q_OBJECT
protected:
    // `fallbackSize` is used when the mask picture does not decode.
    SkinnedMacroWindow(const MacroWindowContext& context, int maskSlot, int baseSlot,
                       const QFont& font, QSize fallbackSize, int noRegion, QWidget* parent);

    const QImage& composeFrameAt(qreal ratio, Outside outside) override;
    // The window's own drawing step, with the window's font selected.
    virtual void drawContents(QPainter& painter) = 0;

    PointerState& pointer() override { return m_pointer; }
    int hotRegion() const { return m_pointer.HotRegion; }

    // Carries out a model's answer: draws again what it names, runs the repeat timer, then
    // minimises, accepts or rejects.
    void showResponse(const DialogResponse& response);

    // The keyboard (gui/dialog_keys.cpp): what a key does with the focus where it is, and
    // how the window carries it out. Keys the command leaves alone go on to the window.
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QRect focusRingRect() const override;
    virtual DialogKeyCommand keyCommand(NavKey key) const = 0;
    // `region` acts as a click on it does.
    virtual void activate(int region) = 0;
    virtual void step(int arrow, int times);
    virtual void moveInList(int rows);
    virtual void record();
    DialogFocus& focus() { return m_focus; }
    const DialogFocus& focus() const { return m_focus; }
    // The window's repeat timer, for windows that have one.
    virtual void runRepeatTimer(RepeatTimer timer);

    QString text(TextTable table, int entry) const;
    // A skin picture at the density of the frame being composed.
    const QImage& skin(int slot) const;
    // Draws `rect` of a skin picture to the same place, as DrawImagePart does.
    void drawSkinPart(QPainter& painter, int slot, const QRect& rect) const;
    Language language() const { return m_context.language; }
    const Fonts& fonts() const { return m_context.fonts; }
    KeyboardRelay* relay() const { return m_context.relay; }
    Prompts* prompts() const { return m_context.prompts; }
    // Where only the keys typed into the window reach it, one line in `rect` says so.
    void addKeyReachNotice(std::vector<DrawnText>& texts, const Rect& rect,
                           SkinWindow window) const;

private:
    MacroWindowContext m_context;
    int m_maskSlot;
    bool m_shaped;
    int m_baseSlot;
    qreal m_ratio = 1;
    QFont m_font;
    QImage m_frame;
    PointerState m_pointer;
    DialogFocus m_focus;
};

} // namespace bexlan
