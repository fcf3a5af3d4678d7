/*
 * Adds the released region to the repaint list, unless the window is closing or the release hit no
 * region.
 */
#include "dialogs/dialog_response.h"

#include <utility>

namespace bexlan {

DialogResponse DrawReleased(DialogResponse response, int region, int noRegion)
{
    const bool ends =
        response.action == WindowAction::Accept || response.action == WindowAction::Reject;
    if (!ends && region != noRegion)
        response.repaint.add(region);
    return response;
}

} // namespace bexlan
