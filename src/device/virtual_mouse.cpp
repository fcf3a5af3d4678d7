/*
 * Simulates the mouse as a HidBackend. VirtualMouse, its connections and its event handles share
 * one State through shared_ptr. enumerate and open read the plug state and the kInterfaces table.
 * Each set or get on a connection goes through transfer(), which checks the connection's
 * generation, the report ID and the length, then applies any pending fault and copies bytes into
 * or out of the memory, logging each attempt it gets past the disconnection check. unplug and
 * plugIn post one event per listed interface into the queue of each live watcher and wake it
 * through an eventfd; with a state file attached, an accepted set is saved before the memory
 * changes.
 */
#include "device/virtual_mouse.h"

#include "core/settings_record.h"
#include "device/device_monitor.h"
#include "device/mouse_ids.h"
#include "formats/atomic_file.h"

#include <algorithm>
#include <map>
#include <sys/eventfd.h>
#include <unistd.h>

namespace bexlan {

namespace {

// Collects events for one watcher; the eventfd tells the watcher's event loop to look.
class VirtualEventSource : public DeviceEventSource {
public:
    // Non-blocking, so readEvents' read returns at once when no post is pending; if eventfd fails,
    // m_fd is -1, valid() is false and watchDevices returns null.
    VirtualEventSource() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~VirtualEventSource() override
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    VirtualEventSource(const VirtualEventSource&) = delete;
    VirtualEventSource& operator=(const VirtualEventSource&) = delete;

    bool valid() const { return m_fd >= 0; }
    int fileDescriptor() const override { return m_fd; }

    // Reading resets the eventfd counter to zero, so one wake covers any number of posts; the swap
    // hands over every queued event and leaves the queue empty for the next ones.
    std::vector<DeviceEvent> readEvents() override
    {
        uint64_t counter = 0;
        // Clears the readable state; nothing to read just means no event waited.
        [[maybe_unused]] const ssize_t n = read(m_fd, &counter, sizeof counter);
        std::vector<DeviceEvent> events;
        events.swap(m_events);
        return events;
    }

    // The event is queued before the write adds 1 to the counter, so the fd is readable only once
    // there is something to hand out.
    void post(const DeviceEvent& event)
    {
        m_events.push_back(event);
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(m_fd, &one, sizeof one);
    }

private:
    int m_fd;
    std::vector<DeviceEvent> m_events;
};

// What the watcher owns; the mouse keeps only a weak reference to the source to post into.
class VirtualEventHandle : public DeviceEventSource {
public:
    // Holds the strong reference; State keeps only a weak_ptr, so once the watcher drops this
    // handle the source expires and the next post erases it.
    explicit VirtualEventHandle(std::shared_ptr<VirtualEventSource> source)
        : m_source(std::move(source))
    {
    }
    int fileDescriptor() const override { return m_source->fileDescriptor(); }
    std::vector<DeviceEvent> readEvents() override { return m_source->readEvents(); }

private:
    std::shared_ptr<VirtualEventSource> m_source;
};

// One row of the interface table: what enumerate lists for an interface and what transfer()
// accepts on it.
struct InterfaceSpec {
    const char* path;
    uint16_t usagePage;
    uint16_t usage;
    std::size_t featureLength;
    uint8_t reportId; // the report the interface serves; 0 for none
    int interfaceNumber;
};

// Order here is enumeration order. The pointer row has reportId 0 and featureLength 0, so
// transfer() refuses every set or get on it.
constexpr std::array<InterfaceSpec, 3> kInterfaces{{
    {VirtualMouse::kPointerPath, 0x0001, 0x0002, 0, 0, 0},
    {VirtualMouse::kSettingsPath, kMouseUsagePage, 0x0001, kSettingsInterfaceLength,
     kSettingsReportId, 1},
    {VirtualMouse::kButtonMapPath, kMouseUsagePage, 0x0002, kButtonMapInterfaceLength,
     kButtonMapReportId, 2},
}};

} // namespace

// Shared by the VirtualMouse, each connection and each event source.
struct VirtualMouse::State {
    VirtualMouseMemory memory = FactoryMemory();
    std::optional<std::filesystem::path> stateFile;
    // The fault lines of the state file, written back with every save.
    VirtualMouseFaults fileFaults;

    uint16_t vendorId = kMouseVendorIds[0];
    uint16_t productId = kMouseProductIds[0];
    ButtonMapInterface buttonMapInterface = ButtonMapInterface::Present;
    bool pluggedIn = true;
    // Raised on every removal; a connection opened before it is dead.
    uint64_t generation = 0;

    // Report ID to the faults still to come; a count of 0 or less does nothing, and kForever is
    // never used up.
    std::map<uint8_t, int> refusedSets;
    std::map<uint8_t, int> failedGets;
    // Transfers left before the mouse unplugs itself; empty when no disconnection is scheduled.
    std::optional<int> transfersUntilDisconnect;

    std::vector<Transfer> transfers;
    std::vector<std::weak_ptr<VirtualEventSource>> watchers;

    // Prunes expired watchers first, then posts one event per interface that enumerate would list
    // now. Example: with the button map absent, an unplug posts two Removed events to each
    // watcher.
    void post(DeviceEventKind kind)
    {
        std::erase_if(watchers, [](const auto& w) { return w.expired(); });
        for (const auto& weak : watchers) {
            const auto watcher = weak.lock();
            if (!watcher)
                continue;
            for (const InterfaceSpec& spec : kInterfaces) {
                if (spec.reportId == kButtonMapReportId &&
                    buttonMapInterface == ButtonMapInterface::Absent)
                    continue;
                watcher->post(DeviceEvent{kind, spec.path, vendorId, productId});
            }
        }
    }

    // Does nothing when already unplugged. Raising the generation kills every connection opened so
    // far, even after a later plugIn, because each connection compares it with the value it
    // captured.
    void unplug()
    {
        if (!pluggedIn)
            return;
        pluggedIn = false;
        ++generation;
        post(DeviceEventKind::Removed);
    }

    // Counts one transfer towards a scheduled disconnection.
    void countTransfer()
    {
        // Example: disconnectAfter(2) leaves 2; the first transfer makes it 1, the second makes it
        // 0, which clears the schedule and unplugs. The transfer that triggers this still returns
        // its own result.
        if (transfersUntilDisconnect && --*transfersUntilDisconnect <= 0) {
            transfersUntilDisconnect.reset();
            unplug();
        }
    }

    // Returns whether this transfer should fail, using up one of the remaining faults for the
    // report.
    static bool takeFault(std::map<uint8_t, int>& faults, uint8_t reportId)
    {
        const auto it = faults.find(reportId);
        if (it == faults.end() || it->second <= 0)
            return false;
        if (it->second != kForever)
            --it->second;
        return true;
    }

    // Any ID other than the settings report maps to the button map; connections only reach this
    // with their interface's report ID.
    static std::span<uint8_t> reportMemory(VirtualMouseMemory& m, uint8_t reportId)
    {
        if (reportId == kSettingsReportId)
            return m.settings;
        return m.buttonMap;
    }
};

namespace {

class VirtualConnection : public HidConnection {
public:
    // Captures the generation at open time; any removal afterwards makes this connection fail for
    // good.
    VirtualConnection(std::shared_ptr<VirtualMouse::State> state, const InterfaceSpec& spec)
        : m_state(std::move(state)), m_spec(spec), m_generation(m_state->generation)
    {
    }

    Status setFeatureReport(std::span<const uint8_t> report) override
    {
        // The report ID is the first byte of the buffer, as in a HID feature report; an empty span
        // gives ID 0.
        return transfer(VirtualMouse::Direction::Set, report.size(), report.empty() ? 0 : report[0],
                        [&] { return store(report); });
    }

    // The caller puts the wanted report ID in the first byte of the buffer.
    Status getFeatureReport(std::span<uint8_t> report) override
    {
        return transfer(VirtualMouse::Direction::Get, report.size(), report.empty() ? 0 : report[0],
                        [&] { return answer(report); });
    }

private:
    // A dead connection fails before anything is logged or counted. Every other attempt is logged
    // and counted, refused or not. Example: an 8-byte report 4 on the settings interface is
    // refused, logged with accepted false, and still counts towards disconnectAfter.
    template <typename Action>
    Status transfer(VirtualMouse::Direction direction, std::size_t length, uint8_t reportId,
                    Action action)
    {
        VirtualMouse::State& s = *m_state;
        if (!s.pluggedIn || s.generation != m_generation)
            return MakeError(Errc::Disconnected, "the virtual mouse is disconnected");
        Status result;
        if (length == 0)
            result = MakeError(std::errc::invalid_argument, "empty report");
        else if (m_spec.reportId == 0 || reportId != m_spec.reportId ||
                 length != m_spec.featureLength)
            result =
                MakeError(Errc::DeviceRefused, "the virtual mouse has no " +
                                                   std::to_string(length) + "-byte report " +
                                                   std::to_string(reportId) + " on this interface");
        else
            result = action();
        // Logged before countTransfer, so the transfer that triggers a disconnection is still in
        // the log.
        s.transfers.push_back({direction, reportId, length, result.ok()});
        s.countTransfer();
        return result;
    }

    // The fault is checked first, so a refused set leaves memory and file untouched. The copy is
    // edited and the file saved before the commit, so a failed save leaves the memory as it was.
    // The report's length already equals featureLength.
    Status store(std::span<const uint8_t> report)
    {
        VirtualMouse::State& s = *m_state;
        if (VirtualMouse::State::takeFault(s.refusedSets, m_spec.reportId))
            return MakeError(Errc::DeviceRefused, "the virtual mouse refused the report");
        VirtualMouseMemory next = s.memory;
        std::ranges::copy(report, s.reportMemory(next, m_spec.reportId).begin());
        if (s.stateFile) {
            // Writes the fault lines as read from the file, not the counts left in refusedSets and
            // failedGets.
            const std::string text = FormatVirtualMouseState(next, s.fileFaults);
            if (const Status saved = WriteFileAtomically(
                    *s.stateFile, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
                !saved)
                return MakeError(Errc::DeviceRefused, "cannot save the virtual mouse to " +
                                                          QuotePath(*s.stateFile) + ": " +
                                                          saved.code().message());
        }
        s.memory = next;
        return {};
    }

    // A failed get leaves the caller's buffer untouched.
    Status answer(std::span<uint8_t> report)
    {
        VirtualMouse::State& s = *m_state;
        if (VirtualMouse::State::takeFault(s.failedGets, m_spec.reportId))
            return MakeError(Errc::DeviceRefused, "the virtual mouse did not answer");
        const std::span<uint8_t> stored = s.reportMemory(s.memory, m_spec.reportId);
        std::ranges::copy(stored, report.begin());
        return {};
    }

    std::shared_ptr<VirtualMouse::State> m_state;
    InterfaceSpec m_spec;
    uint64_t m_generation;
};

} // namespace

// Uses the same report builders as an upload, applied to a record reset to its defaults.
VirtualMouseMemory FactoryMemory()
{
    SettingsRecord record;
    ResetToDefaults(record);
    VirtualMouseMemory memory;
    memory.settings = BuildSettingsReport(record);
    memory.buttonMap = BuildButtonMapReport(record).report;
    return memory;
}

VirtualMouse::VirtualMouse() : m_state(std::make_shared<State>()) {}

// Unlike unplug, this posts no removal event.
VirtualMouse::~VirtualMouse()
{
    // Connections and watchers that outlive us see a mouse that went away.
    m_state->pluggedIn = false;
    ++m_state->generation;
}

// Lists nothing while unplugged, and leaves out the button-map interface while it is absent, the
// same filter that post applies.
std::vector<HidInterfaceInfo> VirtualMouse::enumerate()
{
    std::vector<HidInterfaceInfo> result;
    if (!m_state->pluggedIn)
        return result;
    for (const InterfaceSpec& spec : kInterfaces) {
        if (spec.reportId == kButtonMapReportId &&
            m_state->buttonMapInterface == ButtonMapInterface::Absent)
            continue;
        HidInterfaceInfo info;
        info.path = spec.path;
        info.vendorId = m_state->vendorId;
        info.productId = m_state->productId;
        info.usagePage = spec.usagePage;
        info.usage = spec.usage;
        info.featureReportByteLength = spec.featureLength;
        info.interfaceNumber = spec.interfaceNumber;
        result.push_back(info);
    }
    return result;
}

// The button-map path gives the same "no such interface" error as an unknown path while that
// interface is absent. The pointer path opens, but every transfer on it is refused.
Result<std::unique_ptr<HidConnection>> VirtualMouse::open(const std::string& path)
{
    if (!m_state->pluggedIn)
        return MakeError(Errc::NoMouse, path + ": the virtual mouse is unplugged");
    for (const InterfaceSpec& spec : kInterfaces) {
        if (path != spec.path)
            continue;
        if (spec.reportId == kButtonMapReportId &&
            m_state->buttonMapInterface == ButtonMapInterface::Absent)
            break;
        return std::unique_ptr<HidConnection>(std::make_unique<VirtualConnection>(m_state, spec));
    }
    return MakeError(Errc::NoMouse, path + ": no such interface of the virtual mouse");
}

// Only later unplug and plugIn calls post events into the new source; the interfaces present now
// are not announced.
std::unique_ptr<DeviceEventSource> VirtualMouse::watchDevices()
{
    auto source = std::make_shared<VirtualEventSource>();
    if (!source->valid())
        return nullptr;
    m_state->watchers.push_back(source);
    return std::make_unique<VirtualEventHandle>(std::move(source));
}

const VirtualMouseMemory& VirtualMouse::memory() const
{
    return m_state->memory;
}

void VirtualMouse::setMemory(const VirtualMouseMemory& memory)
{
    m_state->memory = memory;
}

// Nothing in the state changes until the file has been read and parsed, so a bad file leaves the
// mouse as it was.
Status VirtualMouse::attachStateFile(const std::filesystem::path& path)
{
    // A missing file (or a link to one) is created with the current memory.
    const auto bytes = ReadFileBytes(path, kMaxStateFileBytes);
    // Errors other than a missing file are returned as they are.
    if (!bytes && bytes.code() != std::errc::no_such_file_or_directory)
        return bytes.error();
    if (bytes) {
        Result<VirtualMouseState> parsed = ParseVirtualMouseState(*bytes);
        if (!parsed)
            return MakeError(parsed.code(), QuotePath(path) + ": " + parsed.message());
        VirtualMouseFaults& faults = parsed->faults;
        m_state->memory = parsed->memory;
        // Fault lines from the file go through the same setters as the code's own calls; a
        // disconnect-after of 0 unplugs the mouse at once.
        for (const auto& [report, count] : faults.refusedSets)
            refuseSets(report, count);
        for (const auto& [report, count] : faults.failedGets)
            failGets(report, count);
        if (faults.noButtonMapInterface)
            setButtonMapInterface(ButtonMapInterface::Absent);
        if (faults.disconnectAfter)
            disconnectAfter(*faults.disconnectAfter);
        // Kept so that each later save writes these fault lines back.
        m_state->fileFaults = std::move(faults);
    } else {
        // The created file has the memory and no fault lines.
        const std::string text = FormatVirtualMouseState(m_state->memory);
        if (const Status created = WriteFileAtomically(
                path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
            !created)
            return MakeError(Errc::NotCreated, created.message());
    }
    // Only set once loading or creating succeeded; from here on, store() saves before each
    // accepted set.
    m_state->stateFile = path;
    return {};
}

// Replaces any earlier count for the report; a count of 0 turns the fault off.
void VirtualMouse::refuseSets(uint8_t reportId, int count)
{
    m_state->refusedSets[reportId] = count;
}

void VirtualMouse::failGets(uint8_t reportId, int count)
{
    m_state->failedGets[reportId] = count;
}

void VirtualMouse::setButtonMapInterface(ButtonMapInterface presence)
{
    m_state->buttonMapInterface = presence;
}

// Zero or less unplugs at once and cancels any pending schedule.
void VirtualMouse::disconnectAfter(int transfers)
{
    if (transfers <= 0) {
        m_state->transfersUntilDisconnect.reset();
        m_state->unplug();
        return;
    }
    m_state->transfersUntilDisconnect = transfers;
}

void VirtualMouse::setIdentity(uint16_t vendorId, uint16_t productId)
{
    m_state->vendorId = vendorId;
    m_state->productId = productId;
}

void VirtualMouse::unplug()
{
    m_state->unplug();
}

// The generation is not reset, so connections from before the unplug stay dead and must be opened
// again.
void VirtualMouse::plugIn()
{
    if (m_state->pluggedIn)
        return;
    m_state->pluggedIn = true;
    m_state->post(DeviceEventKind::Arrived);
}

const std::vector<VirtualMouse::Transfer>& VirtualMouse::transfers() const
{
    return m_state->transfers;
}

void VirtualMouse::clearTransfers()
{
    m_state->transfers.clear();
}

} // namespace bexlan
