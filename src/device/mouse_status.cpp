#include "device/mouse_status.h"

#include "device/mouse_ids.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace bexlan {

// The effective IDs are the ones open() is checked against.
bool PermissionDenied(const std::string& path)
{
    return path.starts_with("/dev/") &&
           ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

MouseStatus ProbeMouse(HidBackend& backend)
{
    MouseStatus status = MouseStatus::NoMouse;
    for (const HidInterfaceInfo& info : backend.enumerate()) {
        if (!IsMouseId(info.vendorId, info.productId) || info.usagePage != kMouseUsagePage)
            continue;
        // One interface out of reach is enough to keep a transfer from completing.
        if (PermissionDenied(info.path))
            return MouseStatus::NoAccess;
        status = MouseStatus::Connected;
    }
    return status;
}

} // namespace bexlan
