#pragma once

#include "device/device_events.h"
#include "dispatch/region_table.h"
#include "text/language_tables.h"

#include <memory>
#include <string>
#include <string_view>

namespace bexlan {

// How the main window's run ends.
enum class WindowEnd {
    Accepted, // OK
    Rejected, // the close box, Cancel
};

// What the controller asks of the main window. State changes never paint: the controller
// changes the state and says what to draw again, and the window composes the frame from the
// state when it paints. Messages and file dialogs go through Prompts.
class MainView {
public:
    virtual ~MainView() = default;

    // Draw `region` again on the next paint; nothing for kNoRegion or a number without a
    // place on screen.
    virtual void invalidateRegion(int region) = 0;
    virtual void invalidateAll() = 0;

    // The macro name entry, UTF-8.
    virtual std::string nameText() const = 0;
    virtual void setNameText(std::string_view text) = 0;
    // The user typed into the entry since setNameText last set it.
    virtual bool nameTyped() const = 0;

    // The child controls of `page`: the name entry shows on the advanced page only.
    virtual void showPageControls(Page page) = 0;
    // The language choice shows `language`.
    virtual void showLanguage(Language language) = 0;

    // The keyboard focus moved to control `id`: the window's own child controls (the
    // language choice, the name entry) take it; for others the window keeps it.
    virtual void focusControl(int id) { (void)id; }

    virtual void minimise() = 0;
    // Ends the window's run.
    virtual void end(WindowEnd how) = 0;

    // A transfer with the mouse blocks for up to a few seconds; the window looks busy from
    // true until false.
    virtual void setBusy(bool busy) = 0;

    // From now on, each arrival `source` reports reaches MainController::mouseArrived, and
    // each removal MainController::mouseRemoved, from the window's event loop. `source` may be
    // null (no device events on this system).
    virtual void watchMouseArrivals(std::unique_ptr<DeviceEventSource> source) = 0;
};

} // namespace bexlan
