/*
 * Watches a device event source's file descriptor from the Qt event loop and turns each readable
 * batch of events into at most one removal signal and one arrival signal.
 */
#include "gui/device_watcher.h"

#include "device/device_monitor.h"

#include <QSocketNotifier>

namespace bexlan {

DeviceWatcher::DeviceWatcher(std::unique_ptr<DeviceEventSource> source, QObject* parent)
    : QObject(parent), m_source(std::move(source))
{
    // Without a source or a valid descriptor no notifier is made, so readEvents never runs and
    // nothing is signalled.
    if (m_source && m_source->fileDescriptor() >= 0) {
        m_notifier = new QSocketNotifier(m_source->fileDescriptor(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &DeviceWatcher::readEvents);
    }
}

DeviceWatcher::~DeviceWatcher() = default;

void DeviceWatcher::readEvents()
{
    bool arrived = false;
    bool removed = false;
    // Only which kinds occur in the batch matters: three arrivals still give one mouseArrived.
    for (const DeviceEvent& event : m_source->readEvents()) {
        arrived = arrived || event.kind == DeviceEventKind::Arrived;
        removed = removed || event.kind == DeviceEventKind::Removed;
    }
    // One signal of each kind per batch; removals first, so a replug ends on the arrival.
    if (removed) {
        emit mouseRemoved();
    }
    if (arrived) {
        emit mouseArrived();
    }
}

} // namespace bexlan
