/*
 * Implements the pointer settings behind one interface: StoredPointerSettings keeps the values in
 * a small INI file, and OpenPointerSettings chooses between it and the GNOME implementation from a
 * PointerEnvironment. DetectPointerEnvironment reads the environment and probes the session bus
 * first, and looks up the GNOME schema only when the settings are reachable. Each fallback to the
 * store carries the reason it stands in, which desktopGaps reports and DescribeDesktopGaps turns
 * into text. The shared read and apply go through the virtual getters and setters, and the speed
 * conversions map the Windows 1..20 scale onto GNOME's -1..1.
 */
#include "system/pointer_settings.h"

#include "system/session_bus.h"

#include "formats/atomic_file.h"
#include "system/gnome_pointer_settings.h"
#include "text/app_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace bexlan {

namespace {

constexpr std::string_view kSection = "Pointer";
constexpr std::string_view kSpeedKey = "Speed";
constexpr std::string_view kWheelKey = "WheelScrollLines";
constexpr std::string_view kDoubleClickKey = "DoubleClickTime";
constexpr std::string_view kAccelerationKey = "Acceleration";
// The store is ASCII; the code page only matters for text we never write.
constexpr CodePage kStoreCodePage = CodePage::Windows1252;

bool validSpeed(int64_t speed)
{
    return speed >= kMinPointerSpeed && speed <= kMaxPointerSpeed;
}

bool validWheelLines(int64_t lines)
{
    // Every value from the one-screen marker upward is accepted; the only upper limit is the int32
    // range the setter reports.
    return lines >= kWheelScrollsScreen;
}

bool validDoubleClickTime(int64_t milliseconds)
{
    return milliseconds >= kMinDoubleClickTime && milliseconds <= kMaxDoubleClickTime;
}

} // namespace

// For example ("pointer speed", 25, 1, 20) gives "pointer speed 25 is outside 1..20".
Error PointerValueOutOfRange(std::string_view setting, int64_t value, int64_t lowest,
                             int64_t highest)
{
    return MakeError(std::errc::invalid_argument,
                     std::string(setting) + " " + std::to_string(value) + " is outside " +
                         std::to_string(lowest) + ".." + std::to_string(highest));
}

WindowsPointerValues PointerSettings::read() const
{
    return {speed(), wheelScrollLines(), doubleClickTime(), acceleration()};
}

Status PointerSettings::apply(const WindowsPointerValues& values)
{
    // The braced list calls all four setters in order even after a failure, so every setting that
    // can be taken is taken.
    const Status taken[] = {setSpeed(values.speed), setWheelScrollLines(values.wheelLines),
                            setDoubleClickTime(values.doubleClickMs),
                            setAcceleration(values.acceleration)};
    std::optional<Error> failure;
    for (const Status& status : taken) {
        if (status.ok())
            continue;
        // The first failure supplies the error code; a later message is appended only when its
        // text is not already in the combined message, so a repeated refusal appears once.
        if (!failure)
            failure = status.error();
        else if (failure->message.find(status.message()) == std::string::npos)
            failure->message += "; " + status.message();
    }
    if (failure)
        return *failure;
    return {};
}

StoredPointerSettings::StoredPointerSettings(std::filesystem::path file,
                                             std::optional<DesktopGapReason> standsInBecause)
    : m_file(std::move(file)), m_ini(TextEncoding::Ansi), m_standsInBecause(standsInBecause)
{
    // A file that cannot be loaded leaves the empty INI from the initialiser, so every key below
    // falls back to its default.
    if (auto loaded = IniFile::Load(m_file, kStoreCodePage))
        m_ini = std::move(*loaded);
    const int32_t speed = m_ini.GetInt(kSection, kSpeedKey, kDefaultPointerValues.speed);
    const int32_t lines = m_ini.GetInt(kSection, kWheelKey, kDefaultPointerValues.wheelLines);
    const int32_t time = m_ini.GetInt(kSection, kDoubleClickKey,
                                      static_cast<int32_t>(kDefaultPointerValues.doubleClickMs));
    // Each value is checked on its own: an invalid speed keeps the default 10 while a valid time
    // in the same file is still used.
    if (validSpeed(speed))
        m_values.speed = speed;
    if (validWheelLines(lines))
        m_values.wheelLines = lines;
    if (validDoubleClickTime(time))
        m_values.doubleClickMs = static_cast<uint32_t>(time);
    // -1 marks a missing key; anything but 0 or 1, such as 2, leaves acceleration at its default
    // of off.
    const int32_t acceleration = m_ini.GetInt(kSection, kAccelerationKey, -1);
    if (acceleration == 0 || acceleration == 1)
        m_values.acceleration = acceleration == 1;
}

std::vector<DesktopGap> StoredPointerSettings::desktopGaps() const
{
    // Without a reason the store is the backend the caller asked for, and no gap is reported.
    if (!m_standsInBecause)
        return {};
    return {{PointerSettingName::Speed, *m_standsInBecause},
            {PointerSettingName::WheelScrollLines, *m_standsInBecause},
            {PointerSettingName::DoubleClickTime, *m_standsInBecause},
            {PointerSettingName::Acceleration, *m_standsInBecause}};
}

Status StoredPointerSettings::store(std::string_view key, int64_t value)
{
    // Works on a copy so a failure at any step leaves m_ini unchanged; m_ini is replaced only
    // after Save succeeds, and each setter updates m_values only after that.
    IniFile next = m_ini;
    if (!next.SetString(kSection, key, std::to_string(value)))
        return MakeError(std::errc::invalid_argument,
                         "cannot store " + std::string(key) + " in " + QuotePath(m_file));
    std::error_code error;
    // A bare file name has no parent and needs no folder; the error code then stays clear.
    if (m_file.has_parent_path())
        std::filesystem::create_directories(m_file.parent_path(), error);
    if (error)
        return MakeError(error, "cannot create " + QuotePath(m_file.parent_path()) + ": " +
                                    error.message());
    if (Status saved = next.Save(m_file); !saved)
        return saved;
    m_ini = std::move(next);
    return {};
}

Status StoredPointerSettings::setSpeed(int32_t speed)
{
    if (!validSpeed(speed))
        return PointerValueOutOfRange("pointer speed", speed, kMinPointerSpeed, kMaxPointerSpeed);
    if (Status stored = store(kSpeedKey, speed); !stored)
        return stored;
    m_values.speed = speed;
    return {};
}

Status StoredPointerSettings::setWheelScrollLines(int32_t lines)
{
    if (!validWheelLines(lines))
        return PointerValueOutOfRange("wheel scroll lines", lines, kWheelScrollsScreen,
                                      std::numeric_limits<int32_t>::max());
    if (Status stored = store(kWheelKey, lines); !stored)
        return stored;
    m_values.wheelLines = lines;
    return {};
}

Status StoredPointerSettings::setDoubleClickTime(uint32_t milliseconds)
{
    if (!validDoubleClickTime(milliseconds))
        return PointerValueOutOfRange("double-click time", milliseconds, kMinDoubleClickTime,
                                      kMaxDoubleClickTime);
    if (Status stored = store(kDoubleClickKey, milliseconds); !stored)
        return stored;
    m_values.doubleClickMs = milliseconds;
    return {};
}

Status StoredPointerSettings::setAcceleration(bool on)
{
    // Written as 1 or 0, the only values the constructor accepts when reading the file back.
    if (Status stored = store(kAccelerationKey, on ? 1 : 0); !stored)
        return stored;
    m_values.acceleration = on;
    return {};
}

PointerEnvironment DetectPointerEnvironment()
{
    PointerEnvironment environment;
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value == nullptr ? "" : value);
    };
    // GSettings would start a session bus of its own where none is there: the store instead.
    const std::string backend = variable("GSETTINGS_BACKEND");
    // A non-dconf backend named in GSETTINGS_BACKEND, such as keyfile or memory, needs no bus and
    // counts as reachable; an empty or dconf value needs the bus.
    environment.settingsReachable =
        SessionBusReachable(ProcessEnvironment) || (!backend.empty() && backend != "dconf");
    // "ubuntu:GNOME", "GNOME-Flashback:GNOME", "Budgie:GNOME", ...: any part naming GNOME.
    environment.gnomeDesktop = variable("XDG_CURRENT_DESKTOP").find("GNOME") != std::string::npos;
    // Looking the schema up loads GIO, which nothing needs without a bus.
    environment.gnomeSchemaInstalled = environment.settingsReachable && GnomeMouseSchemaInstalled();
    return environment;
}

std::unique_ptr<PointerSettings> OpenPointerSettings(const std::filesystem::path& storeFile,
                                                     const PointerEnvironment& environment)
{
    // Without a bus, GSettings writes go nowhere and read back as the defaults: the store
    // at least keeps them.
    if (!environment.settingsReachable)
        return std::make_unique<StoredPointerSettings>(storeFile, DesktopGapReason::NoSessionBus);
    // The schema is absent: the store stands in with the reason NoGnomeSettings.
    if (!environment.gnomeSchemaInstalled)
        return std::make_unique<StoredPointerSettings>(storeFile,
                                                       DesktopGapReason::NoGnomeSettings);
    // Create can still return null after the schema was seen, for instance when it cannot make the
    // settings object; that also falls back to the store.
    if (auto gnome = GnomePointerSettings::Create(storeFile, environment.gnomeDesktop))
        return gnome;
    return std::make_unique<StoredPointerSettings>(storeFile, DesktopGapReason::NoGnomeSettings);
}

std::unique_ptr<PointerSettings> OpenPointerSettings(const std::filesystem::path& storeFile)
{
    return OpenPointerSettings(storeFile, DetectPointerEnvironment());
}

std::string DescribeDesktopGaps(const std::vector<DesktopGap>& gaps, Language language)
{
    // Acceleration, and any value outside the enum, leaves the switch to the acceleration name, so
    // the lambda always returns a text id.
    const auto nameOf = [](PointerSettingName setting) {
        switch (setting) {
        case PointerSettingName::Speed:
            return AppTextId::PointerSpeedName;
        case PointerSettingName::WheelScrollLines:
            return AppTextId::WheelScrollLinesName;
        case PointerSettingName::DoubleClickTime:
            return AppTextId::DoubleClickTimeName;
        case PointerSettingName::Acceleration:
            break;
        }
        return AppTextId::PointerAccelerationName;
    };
    const auto reasonOf = [](DesktopGapReason reason) {
        switch (reason) {
        case DesktopGapReason::NoGnomeSettings:
            return AppTextId::NoGnomeSettingsReason;
        case DesktopGapReason::NoSessionBus:
            return AppTextId::NoSessionBusReason;
        case DesktopGapReason::NotGnomeDesktop:
            return AppTextId::NotGnomeDesktopReason;
        case DesktopGapReason::GnomeHasNoSuchSetting:
            break;
        }
        return AppTextId::GnomeHasNoSuchSettingReason;
    };
    // Reasons in the order they first appear, each with its settings.
    std::vector<std::pair<DesktopGapReason, std::string>> groups;
    for (const DesktopGap& gap : gaps) {
        // The linear search keeps groups in order of first appearance: gaps Speed/NotGnomeDesktop,
        // WheelScrollLines/GnomeHasNoSuchSetting, DoubleClickTime/NotGnomeDesktop make two groups,
        // the first with two names, giving "speed, double-click time (reason A); wheel lines
        // (reason B)" in the language's texts.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& entry) { return entry.first == gap.reason; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {gap.reason, std::string()});
        if (!group->second.empty())
            group->second += ", ";
        group->second += AppText(nameOf(gap.setting), language);
    }
    std::string text;
    for (const auto& [reason, names] : groups) {
        if (!text.empty())
            text += "; ";
        text += names + " (" + std::string(AppText(reasonOf(reason), language)) + ")";
    }
    return text;
}

double GnomeSpeedFromPointerSpeed(int32_t speed)
{
    // The ends clamp: the lowest speed or below gives -1, the highest or above gives 1.
    if (speed <= kMinPointerSpeed)
        return -1.0;
    if (speed >= kMaxPointerSpeed)
        return 1.0;
    // The lower side spans 9 steps (1..10) and the upper side 10 (10..20), hence the two divisors:
    // 5 gives -5/9, about -0.556, and 15 gives 0.5.
    if (speed <= 10)
        return (speed - 10) / 9.0;
    return (speed - 10) / 10.0;
}

int32_t PointerSpeedFromGnomeSpeed(double gnomeSpeed)
{
    // NaN or infinity reads as the default 10, as does GNOME's default of zero.
    if (!std::isfinite(gnomeSpeed) || gnomeSpeed == 0.0)
        return 10;
    const double clamped = std::fmax(-1.0, std::fmin(1.0, gnomeSpeed));
    // Inverts the two slopes, then rounds: -0.556 gives 10 - 5.0 = 5 and 0.5 gives 15, so whole
    // speeds survive a round trip.
    const double speed = clamped < 0 ? 10 + 9 * clamped : 10 + 10 * clamped;
    return static_cast<int32_t>(std::lround(speed));
}

bool GnomeProfileAccelerates(std::string_view accelProfile)
{
    // Any string but flat, including an empty or unknown name, accelerates.
    return accelProfile != "flat";
}

} // namespace bexlan
