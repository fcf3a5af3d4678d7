/*
 * Exposes controls that a SkinnedDialog draws itself to QAccessible. An installed factory gives
 * each SkinnedDialog a SkinnedWindowAccessible whose children are one ControlAccessible per drawn
 * control, or the real widget's own interface where a control has one; list controls get an
 * ItemAccessible per row. None of them keeps a copy of its control: each query asks the window for
 * its current accessibleControls() and looks the id up again, so answers follow the window and a
 * vanished control reads as invalid. Interfaces are registered with QAccessible on first request,
 * cached, and deleted with their owner. AnnounceChanges compares two descriptions and posts
 * matching events.
 */
#include "gui/accessibility.h"

#include "gui/drawing.h"
#include "gui/qt_strings.h"
#include "gui/skinned_dialog.h"
#include "look/focus_ring.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <map>

namespace bexlan {

namespace {

// StaticText, and any value the switch does not list, falls through to QAccessible::StaticText.
QAccessible::Role qtRole(ControlRole role)
{
    switch (role) {
    case ControlRole::PageTab:
        return QAccessible::PageTab;
    case ControlRole::PushButton:
        return QAccessible::Button;
    case ControlRole::RadioButton:
        return QAccessible::RadioButton;
    case ControlRole::CheckBox:
        return QAccessible::CheckBox;
    case ControlRole::Slider:
        return QAccessible::Slider;
    case ControlRole::SpinButton:
        return QAccessible::SpinBox;
    case ControlRole::ComboBox:
        return QAccessible::ComboBox;
    case ControlRole::List:
        return QAccessible::List;
    case ControlRole::ListItem:
        return QAccessible::ListItem;
    case ControlRole::TextField:
        return QAccessible::EditableText;
    case ControlRole::StaticText:
        break;
    }
    return QAccessible::StaticText;
}

// ShowMenu and any unlisted value map to Qt's show-menu name; doAction matches incoming names
// against these same strings, so the two stay in step.
QString actionName(ControlAction action)
{
    switch (action) {
    case ControlAction::Press:
        return QAccessibleActionInterface::pressAction();
    case ControlAction::Toggle:
        return QAccessibleActionInterface::toggleAction();
    case ControlAction::Increase:
        return QAccessibleActionInterface::increaseAction();
    case ControlAction::Decrease:
        return QAccessibleActionInterface::decreaseAction();
    case ControlAction::ShowMenu:
        break;
    }
    return QAccessibleActionInterface::showMenuAction();
}

// Reads a fresh description on each call and returns the first control with the id; nullopt for a
// null or destroyed window or an unknown id.
std::optional<AccessibleControl> findControl(const SkinnedDialog* window, int id)
{
    if (window == nullptr) {
        return std::nullopt;
    }
    for (AccessibleControl& control : window->accessibleControls()) {
        if (control.id == id) {
            return std::move(control);
        }
    }
    return std::nullopt;
}

// Example: if the window's (0,0) maps to screen (100,50), the local rect (10,20) 30x40 becomes
// (110,70) 30x40; an empty rect or no window gives an empty QRect.
QRect screenRect(const QWidget* window, const Rect& rect)
{
    const QRect local = ToQRect(rect);
    if (window == nullptr || local.isEmpty()) {
        return {};
    }
    return QRect(window->mapToGlobal(local.topLeft()), local.size());
}

// One row of a list control, answered from the window's current description by control id and row
// index; it has no widget of its own, so object() is null and its rect empty.
class ItemAccessible : public QAccessibleInterface {
public:
    ItemAccessible(QAccessibleInterface* list, const SkinnedDialog* window, int id, int row)
        : m_list(list), m_window(window), m_id(id), m_row(row)
    {
    }

    bool isValid() const override { return item().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // m_list is the ControlAccessible that created this item and deletes it in its destructor.
    QAccessibleInterface* parent() const override { return m_list; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const std::optional<ControlItem> shown = item();
        // Only the Name text is given; other kinds, and a row that no longer exists, read empty.
        return t == QAccessible::Name && shown ? FromUtf8(shown->text) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    // Always selectable; selected only while the row exists and its description marks it so.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        if (const std::optional<ControlItem> shown = item()) {
            state.selected = shown->selected;
        }
        return state;
    }

private:
    std::optional<ControlItem> item() const
    {
        const std::optional<AccessibleControl> control = findControl(m_window, m_id);
        // After the list shrinks, a row past its end makes the item invalid instead of reading
        // another row.
        if (!control || m_row < 0 || m_row >= static_cast<int>(control->items.size())) {
            return std::nullopt;
        }
        return control->items[static_cast<size_t>(m_row)];
    }

    QAccessibleInterface* m_list;
    // QPointer becomes null when the dialog is destroyed, so findControl then finds nothing and
    // the interface turns invalid.
    QPointer<const SkinnedDialog> m_window;
    int m_id;
    int m_row;
};

// One control the window draws.
class ControlAccessible : public QAccessibleInterface,
                          public QAccessibleActionInterface,
                          public QAccessibleValueInterface {
public:
    ControlAccessible(SkinnedDialog* window, int id) : m_window(window), m_id(id) {}
    // Deletes each row interface this control registered in child().
    ~ControlAccessible() override
    {
        for (const auto& [row, item] : m_items) {
            QAccessible::deleteAccessibleInterface(item);
        }
    }

    bool isValid() const override { return control().has_value(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_window ? m_window->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_window.data());
    }
    // Rows are created on first request, registered, and their id cached, so later calls return
    // the same object for a row. Cached rows beyond a shrunken list stay registered and report
    // invalid.
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        auto found = m_items.find(index);
        if (found == m_items.end()) {
            // child() is const in Qt's interface, so this is cast to non-const to serve as the
            // item's parent.
            auto* item =
                new ItemAccessible(const_cast<ControlAccessible*>(this), m_window, m_id, index);
            found = m_items.emplace(index, QAccessible::registerAccessibleInterface(item)).first;
        }
        return QAccessible::accessibleInterface(found->second);
    }
    int childCount() const override
    {
        const std::optional<AccessibleControl> shown = control();
        return shown ? static_cast<int>(shown->items.size()) : 0;
    }
    // Only rows already handed out by child() are found; any other returns -1.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [row, item] : m_items) {
            if (QAccessible::accessibleInterface(item) == child) {
                return row;
            }
        }
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        const std::optional<AccessibleControl> shown = control();
        if (!shown) {
            return {};
        }
        switch (t) {
        case QAccessible::Name:
            return FromUtf8(shown->name);
        case QAccessible::Description:
            return FromUtf8(shown->description);
        case QAccessible::Value:
            return shown->value ? FromUtf8(shown->value->text) : QString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const std::optional<AccessibleControl> shown = control();
        return shown ? screenRect(m_window, shown->rect) : QRect();
    }
    QAccessible::Role role() const override
    {
        const std::optional<AccessibleControl> shown = control();
        return shown ? qtRole(shown->role) : QAccessible::NoRole;
    }
    // A control missing from the current description reports only the invalid flag.
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const std::optional<AccessibleControl> shown = control();
        if (!shown) {
            state.invalid = true;
            return state;
        }
        state.focusable = shown->states.focusable;
        state.focused = shown->states.focused;
        state.checkable = shown->states.checkable;
        state.checked = shown->states.checked;
        state.disabled = shown->states.unavailable;
        state.invisible = shown->states.invisible;
        // An invisible control is reported off screen as well.
        state.offscreen = shown->states.invisible;
        state.readOnly = shown->role == ControlRole::StaticText;
        // hasPopup is set when any of the control's actions is ShowMenu.
        state.hasPopup =
            std::count(shown->actions.begin(), shown->actions.end(), ControlAction::ShowMenu) > 0;
        return state;
    }
    // The action interface is always offered; the value interface only to a slider or spin button
    // whose description carries a value, checked afresh on each cast.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        if (type == QAccessible::ValueInterface) {
            const std::optional<AccessibleControl> shown = control();
            if (shown && shown->value &&
                (shown->role == ControlRole::Slider || shown->role == ControlRole::SpinButton)) {
                return static_cast<QAccessibleValueInterface*>(this);
            }
        }
        return nullptr;
    }

    // QAccessibleActionInterface.
    QStringList actionNames() const override
    {
        QStringList names;
        if (const std::optional<AccessibleControl> shown = control()) {
            for (ControlAction action : shown->actions) {
                names << actionName(action);
            }
        }
        return names;
    }
    // Runs the first of the control's actions whose Qt name matches; an unknown name, a vanished
    // control or a destroyed window does nothing.
    void doAction(const QString& name) override
    {
        const std::optional<AccessibleControl> shown = control();
        if (!shown || !m_window) {
            return;
        }
        for (ControlAction action : shown->actions) {
            if (actionName(action) == name) {
                m_window->performAccessibleAction(m_id, action);
                return;
            }
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // QAccessibleValueInterface.
    QVariant currentValue() const override { return number(&ControlValue::current); }
    void setCurrentValue(const QVariant& wanted) override
    {
        // Step by step, so every rule of a step (a light turned on with its level) holds.
        const int target = wanted.toInt();
        // At most 64 steps; it also stops at the target, when the control or its value disappears,
        // or when a step leaves the value unchanged. Example: from 3 to 6 it sends Increase three
        // times, reading the value back after each.
        for (int guard = 0; guard < 64 && m_window; ++guard) {
            const std::optional<AccessibleControl> shown = control();
            if (!shown || !shown->value || shown->value->current == target) {
                return;
            }
            const int before = shown->value->current;
            m_window->performAccessibleAction(m_id, before < target ? ControlAction::Increase
                                                                    : ControlAction::Decrease);
            const std::optional<AccessibleControl> after = control();
            // A step that changed nothing, as at the end of the range, ends the loop instead of
            // repeating it.
            if (!after || !after->value || after->value->current == before) {
                return;
            }
        }
    }
    QVariant maximumValue() const override { return number(&ControlValue::maximum); }
    QVariant minimumValue() const override { return number(&ControlValue::minimum); }
    // Steps of 1 match the one-step Increase and Decrease actions setCurrentValue sends.
    QVariant minimumStepSize() const override { return 1; }

private:
    std::optional<AccessibleControl> control() const { return findControl(m_window, m_id); }
    // Reads one field of the control's value through a pointer to member such as
    // &ControlValue::maximum; an empty QVariant without a control or value.
    QVariant number(int32_t ControlValue::*field) const
    {
        const std::optional<AccessibleControl> shown = control();
        return shown && shown->value ? QVariant((*shown->value).*field) : QVariant();
    }

    QPointer<SkinnedDialog> m_window;
    int m_id;
    // Row to registered interface id; mutable because const child() fills it.
    mutable std::map<int, QAccessible::Id> m_items;
};

// A skinned window: its drawn controls and its child widgets, in reading order.
class SkinnedWindowAccessible : public QAccessibleWidget {
public:
    // The window reports the Dialog role; its widget base answers everything not overridden here.
    explicit SkinnedWindowAccessible(SkinnedDialog* window)
        : QAccessibleWidget(window, QAccessible::Dialog)
    {
    }
    // Deletes the ControlAccessible interfaces registered here; real widgets' interfaces are not
    // in m_children and stay with Qt.
    ~SkinnedWindowAccessible() override
    {
        for (const auto& [id, child] : m_children) {
            QAccessible::deleteAccessibleInterface(child);
        }
    }

    // Children are exactly the described controls, in description order; a real child widget
    // appears only where controlWidget maps a control's id to it.
    int childCount() const override { return static_cast<int>(controls().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<AccessibleControl> all = controls();
        if (index < 0 || index >= static_cast<int>(all.size())) {
            return nullptr;
        }
        return interfaceOf(all[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<AccessibleControl> all = controls();
        for (size_t index = 0; index < all.size(); ++index) {
            if (interfaceOf(all[index]) == child) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }
    // The first visible control, in description order, whose screen rectangle holds the point; Qt
    // passes x and y in screen coordinates.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (const AccessibleControl& control : controls()) {
            QAccessibleInterface* child = interfaceOf(control);
            if (child != nullptr && !control.states.invisible && child->rect().contains(x, y)) {
                return child;
            }
        }
        return nullptr;
    }
    // A drawn control marked focused wins; otherwise the widget base looks among real widgets.
    QAccessibleInterface* focusChild() const override
    {
        for (const AccessibleControl& control : controls()) {
            if (control.states.focused) {
                return interfaceOf(control);
            }
        }
        return QAccessibleWidget::focusChild();
    }

private:
    SkinnedDialog* dialog() const { return static_cast<SkinnedDialog*>(widget()); }

    // Reads a fresh description on every call, so each child, index or hit lookup costs a full
    // description.
    std::vector<AccessibleControl> controls() const
    {
        std::vector<AccessibleControl> all = dialog()->accessibleControls();
        for (const AccessibleControl& control : all) {
            if (QWidget* own = dialog()->controlWidget(control.id)) {
                // A real widget answers for itself, named in the window's language.
                if (own->accessibleName() != FromUtf8(control.name)) {
                    own->setAccessibleName(FromUtf8(control.name));
                }
            }
        }
        return all;
    }

    // A control with a real widget gets that widget's own interface, not cached here; others get a
    // ControlAccessible made on first use and kept by id until the window's interface is deleted.
    QAccessibleInterface* interfaceOf(const AccessibleControl& control) const
    {
        if (QWidget* own = dialog()->controlWidget(control.id)) {
            return QAccessible::queryAccessibleInterface(own);
        }
        auto found = m_children.find(control.id);
        if (found == m_children.end()) {
            auto* child = new ControlAccessible(dialog(), control.id);
            found = m_children.emplace(control.id, QAccessible::registerAccessibleInterface(child))
                        .first;
        }
        return QAccessible::accessibleInterface(found->second);
    }

    // Control id to registered interface id; mutable because const interfaceOf fills it.
    mutable std::map<int, QAccessible::Id> m_children;
};

// Accepts only a SkinnedDialog, and only when asked under the object's own class name, not a base
// class's.
QAccessibleInterface* skinnedWindowFactory(const QString& className, QObject* object)
{
    auto* window = qobject_cast<SkinnedDialog*>(object);
    if (window == nullptr || className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    return new SkinnedWindowAccessible(window);
}

// Precondition: window is a SkinnedDialog, as the static_cast does not check. Going through the
// window's interface by index returns the same registered object child() gives.
QAccessibleInterface* childOf(QWidget& window, int id)
{
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(&window);
    if (parent == nullptr) {
        return nullptr;
    }
    auto* dialog = static_cast<SkinnedDialog*>(&window);
    const std::vector<AccessibleControl> all = dialog->accessibleControls();
    for (size_t index = 0; index < all.size(); ++index) {
        if (all[index].id == id) {
            return parent->child(static_cast<int>(index));
        }
    }
    return nullptr;
}

} // namespace

// The function-local static runs the lambda only on the first call, so the factory is installed
// once.
void InstallAccessibleWindows()
{
    static const bool installed = [] {
        QAccessible::installFactory(skinnedWindowFactory);
        return true;
    }();
    (void)installed;
}

// Controls are matched by id; one new in after, gone from before, or equal in both posts nothing.
// A changed control can post several events: focus, then states, value, name and items.
void AnnounceChanges(QWidget& window, const std::vector<AccessibleControl>& before,
                     const std::vector<AccessibleControl>& after)
{
    for (const AccessibleControl& now : after) {
        const auto was =
            std::find_if(before.begin(), before.end(),
                         [&](const AccessibleControl& old) { return old.id == now.id; });
        if (was == before.end() || *was == now) {
            continue;
        }
        QAccessibleInterface* child = childOf(window, now.id);
        if (child == nullptr) {
            continue;
        }
        // A focus event only when the control just gained focus and the window itself has keyboard
        // focus.
        if (now.states.focused && !was->states.focused && window.hasFocus()) {
            QAccessibleEvent focus(child, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        if (now.states.checked != was->states.checked ||
            now.states.invisible != was->states.invisible ||
            now.states.focused != was->states.focused) {
            // Only flags that differ are set: a box both checked and hidden sets checked and
            // invisible.
            QAccessible::State changed;
            changed.checked = now.states.checked != was->states.checked;
            changed.invisible = now.states.invisible != was->states.invisible;
            changed.focused = now.states.focused != was->states.focused;
            QAccessibleStateChangeEvent event(child, changed);
            QAccessible::updateAccessibility(&event);
        }
        // Value changes are told only when both descriptions carry a value.
        if (now.value && was->value && now.value->current != was->value->current) {
            QAccessibleValueChangeEvent event(child, now.value->current);
            QAccessible::updateAccessibility(&event);
        }
        if (now.name != was->name) {
            QAccessibleEvent event(child, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        // Any difference in the rows' text or selection is posted as a selection change within the
        // control.
        if (now.items != was->items) {
            QAccessibleEvent event(child, QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&event);
        }
    }
}

std::optional<NavKey> NavKeyOf(const QKeyEvent& event)
{
    // The keypad modifier is dropped, so keypad arrows and Enter count as the plain keys.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    switch (event.key()) {
    case Qt::Key_Tab:
        // Ctrl+Tab turns to the next page and Ctrl+Shift+Tab to the previous; without Ctrl, Shift
        // picks BackTab.
        if (control) {
            return shift ? NavKey::PreviousPage : NavKey::NextPage;
        }
        return shift ? NavKey::BackTab : NavKey::Tab;
    // Qt reports Shift+Tab as Key_Backtab, so it maps like Shift+Tab, with Ctrl giving
    // PreviousPage.
    case Qt::Key_Backtab:
        return control ? NavKey::PreviousPage : NavKey::BackTab;
    case Qt::Key_Up:
        return NavKey::Up;
    case Qt::Key_Down:
        return NavKey::Down;
    case Qt::Key_Left:
        return NavKey::Left;
    case Qt::Key_Right:
        return NavKey::Right;
    case Qt::Key_PageUp:
        return NavKey::PageUp;
    case Qt::Key_PageDown:
        return NavKey::PageDown;
    case Qt::Key_Home:
        return NavKey::Home;
    case Qt::Key_End:
        return NavKey::End;
    case Qt::Key_Space:
        return NavKey::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return NavKey::Enter;
    case Qt::Key_Menu:
        return NavKey::Menu;
    case Qt::Key_F10:
        // Shift+F10 opens the menu as the Menu key does; plain F10 is left alone.
        return shift ? std::optional(NavKey::Menu) : std::nullopt;
    case Qt::Key_Delete:
        return NavKey::Delete;
    default:
        return std::nullopt;
    }
}

// Paints four solid bars of kFocusRingWidth along the inside edges of FocusRingBounds, overlapping
// at the corners. Example: with width 2 and outer (10,10) 20x20, bottom() is 29, so the bottom bar
// starts at y 28.
void DrawFocusRing(QPainter& painter, const QRect& control)
{
    if (control.isEmpty()) {
        return;
    }
    const QRect outer = ToQRect(FocusRingBounds(FromQRect(control)));
    const int width = kFocusRingWidth;
    const QColor colour(ToQRgb(skin::kFocusRing));
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), colour);
    painter.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), colour);
    painter.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), colour);
}

} // namespace bexlan
