#pragma once

#include "dispatch/accessible_control.h"

#include <QKeyEvent>
#include <QRect>

#include <optional>
#include <vector>

class QPainter;
class QWidget;

namespace bexlan {

// The skinned windows draw their controls themselves, so Qt knows none of them. Each window
// describes its controls (SkinnedDialog::accessibleControls) and this adapts the description to
// QAccessible: one QAccessibleInterface per control, children of the window's own, with the
// window's real child widgets among them.

// Installs the factory that gives the skinned windows their interfaces; once per process.
void InstallAccessibleWindows();

// Tells assistive technology what changed between two descriptions of `window`'s controls:
// focus, states, values and names.
void AnnounceChanges(QWidget& window, const std::vector<AccessibleControl>& before,
                     const std::vector<AccessibleControl>& after);

// The key of `event` as the windows' controls take it; nullopt for keys they leave alone.
std::optional<NavKey> NavKeyOf(const QKeyEvent& event);

// Draws the keyboard focus ring around `control`, in client coordinates (look/focus_ring.h).
void DrawFocusRing(QPainter& painter, const QRect& control);

} // namespace bexlan
