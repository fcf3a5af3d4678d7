#pragma once

#include "core/result.h"
#include "core/settings_record.h"
#include "formats/ini_file.h"

#include "text/language_tables.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexlan {

enum class PointerSettingName { Speed, WheelScrollLines, DoubleClickTime, Acceleration };

// Why a pointer setting stays in our own store instead of reaching the desktop.
enum class DesktopGapReason {
    NoGnomeSettings,       // no desktop settings we can reach on this system
    NoSessionBus,          // GNOME's settings are there, but nothing carries them to the desktop
    NotGnomeDesktop,       // GNOME's settings are written, but this desktop does not read them
    GnomeHasNoSuchSetting, // GNOME has no place for this one
};

struct DesktopGap {
    PointerSettingName setting;
    DesktopGapReason reason;
    friend bool operator==(const DesktopGap&, const DesktopGap&) = default;
};

// "pointer speed, double-click time (the desktop is not GNOME); wheel scroll lines (GNOME has
// no such setting)" in `language`: the settings grouped by reason, in the order given.
std::string DescribeDesktopGaps(const std::vector<DesktopGap>& gaps, Language language);

// The desktop's pointer speed (1..20), wheel scroll lines (-1 for one screen per notch),
// double-click time (ms) and pointer acceleration, in the units of the Windows settings the
// profiles were made for.
// A setter changes nothing and fails for a value out of range (std::errc::invalid_argument)
// or when the desktop or the store does not take the value (naming why).
class PointerSettings {
public:
    virtual ~PointerSettings() = default;

    virtual int32_t speed() const = 0;
    virtual Status setSpeed(int32_t speed) = 0;
    virtual int32_t wheelScrollLines() const = 0;
    virtual Status setWheelScrollLines(int32_t lines) = 0;
    virtual uint32_t doubleClickTime() const = 0;
    virtual Status setDoubleClickTime(uint32_t milliseconds) = 0;
    virtual bool acceleration() const = 0;
    virtual Status setAcceleration(bool on) = 0;

    // The settings the desktop does not take (a set of them only reaches our own store), each
    // with why; empty when the desktop takes them all.
    virtual std::vector<DesktopGap> desktopGaps() const { return {}; }

    WindowsPointerValues read() const;
    // Tries every setting; fails unless all were taken, with the code of the first refusal
    // and each different reason once.
    Status apply(const WindowsPointerValues& values);
};

inline constexpr uint32_t kMinDoubleClickTime = 1;
inline constexpr uint32_t kMaxDoubleClickTime = 5000;
// What a fresh Windows installation uses; acceleration stays off, as the factory profile
// has it, where no desktop says otherwise.
inline constexpr WindowsPointerValues kDefaultPointerValues{10, 3, 500, false};

// Keeps the values in a small INI file of our own ("[Pointer]" with Speed,
// WheelScrollLines, DoubleClickTime, Acceleration 0 or 1), for desktops whose settings we
// cannot reach. A missing file or a missing or invalid value reads as the default. Each set
// rewrites the file atomically.
class StoredPointerSettings : public PointerSettings {
public:
    // `standsInBecause`: the store holds the values because the desktop cannot, for that
    // reason; without it the store is all the caller asked for and reports no gaps.
    explicit StoredPointerSettings(std::filesystem::path file,
                                   std::optional<DesktopGapReason> standsInBecause = std::nullopt);

    std::vector<DesktopGap> desktopGaps() const override;

    int32_t speed() const override { return m_values.speed; }
    Status setSpeed(int32_t speed) override;
    int32_t wheelScrollLines() const override { return m_values.wheelLines; }
    Status setWheelScrollLines(int32_t lines) override;
    uint32_t doubleClickTime() const override { return m_values.doubleClickMs; }
    Status setDoubleClickTime(uint32_t milliseconds) override;
    bool acceleration() const override { return m_values.acceleration; }
    Status setAcceleration(bool on) override;

private:
    Status store(std::string_view key, int64_t value);

    std::filesystem::path m_file;
    IniFile m_ini;
    WindowsPointerValues m_values = kDefaultPointerValues;
    std::optional<DesktopGapReason> m_standsInBecause;
};

// The refusal of a value outside its range, naming the setting and the range.
Error PointerValueOutOfRange(std::string_view setting, int64_t value, int64_t lowest,
                             int64_t highest);

// Whether the GNOME mouse settings schema (org.gnome.desktop.peripherals.mouse) is installed.
bool GnomeMouseSchemaInstalled();

// What decides where the pointer settings go and whether the desktop takes them.
struct PointerEnvironment {
    // Looked up only where the settings are reachable.
    bool gnomeSchemaInstalled = false;
    // A session bus to carry GSettings writes to the desktop's dconf, or a GSettings backend
    // chosen in the environment that needs none.
    bool settingsReachable = false;
    // XDG_CURRENT_DESKTOP names GNOME (or a desktop built on its settings).
    bool gnomeDesktop = false;
};
PointerEnvironment DetectPointerEnvironment();

// The pointer settings of this desktop: GNOME's settings where the schema is installed and
// reachable, the store otherwise; either reports the settings the desktop will not take, and
// why. `storeFile` keeps what the desktop cannot hold (every value for the store, the wheel
// lines for GNOME).
std::unique_ptr<PointerSettings> OpenPointerSettings(const std::filesystem::path& storeFile,
                                                     const PointerEnvironment& environment);
std::unique_ptr<PointerSettings> OpenPointerSettings(const std::filesystem::path& storeFile);

// GNOME's speed is a double in -1..1 with 0 the default; the Windows default 10 maps to 0,
// 1 to -1 and 20 to 1, linearly on each side.
double GnomeSpeedFromPointerSpeed(int32_t speed);
int32_t PointerSpeedFromGnomeSpeed(double gnomeSpeed);

// Whether GNOME's accel-profile accelerates the pointer: 'default' (the device's own, which
// for a mouse accelerates) and 'adaptive' do, 'flat' does not; a value this program does not
// know is taken as GNOME's default.
bool GnomeProfileAccelerates(std::string_view accelProfile);

} // namespace bexlan
