#pragma once

#include <memory>

struct udev;
struct udev_device;
struct udev_enumerate;
struct udev_monitor;

namespace bexlan {

// Drops one reference of a libudev object.
struct UdevDeleter {
    void operator()(udev* context) const;
    void operator()(udev_device* device) const;
    void operator()(udev_enumerate* enumerate) const;
    void operator()(udev_monitor* monitor) const;
};

// A libudev object owned by one reference; a child reached through a parent is borrowed and
// never held in one.
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

} // namespace bexlan
