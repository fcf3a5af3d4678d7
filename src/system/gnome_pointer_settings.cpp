/*
 * Reads and writes GNOME's mouse settings through GIO, which is bound with dlopen on first use
 * instead of at link time. gio() opens the library once and hands out a table of function
 * pointers, or null; lookupSchema and Create stop early when it is null, so every later api() call
 * can rely on it. Create checks which optional keys the installed schema has and records, for each
 * setting, whether it lives on the desktop or in the StoredPointerSettings file, which always
 * holds the wheel lines. Each setter checks its range, writes the key, and calls g_settings_sync
 * before returning so the value leaves the process.
 */
#include "system/gnome_pointer_settings.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bexlan {

namespace {

constexpr const char* kSchema = "org.gnome.desktop.peripherals.mouse";
// The presence of this key decides whether the schema counts as installed at all; the double-click
// and acceleration keys may be absent and then fall back to the store.
constexpr const char* kSpeedKey = "speed";
constexpr const char* kDoubleClickKey = "double-click";
constexpr const char* kAccelerationKey = "accel-profile";
// The profile that always accelerates ('default' leaves it to the device).
constexpr const char* kAcceleratingProfile = "adaptive";
constexpr const char* kFlatProfile = "flat";

// GIO is loaded when the desktop's settings are first looked up rather than with the
// program: runs without a session bus (screenshots, bexlanctl over ssh) never need it, and
// it brings GObject, libmount and more with it.
#define BEXLAN_GIO_FUNCTIONS(X)                                                                    \
    X(g_settings_schema_source_get_default)                                                        \
    X(g_settings_schema_source_lookup)                                                             \
    X(g_settings_schema_has_key)                                                                   \
    X(g_settings_schema_unref)                                                                     \
    X(g_settings_new_full)                                                                         \
    X(g_settings_get_double)                                                                       \
    X(g_settings_set_double)                                                                       \
    X(g_settings_get_int)                                                                          \
    X(g_settings_set_int)                                                                          \
    X(g_settings_get_string)                                                                       \
    X(g_settings_set_string)                                                                       \
    X(g_settings_sync)                                                                             \
    X(g_object_unref)                                                                              \
    X(g_free)

// One pointer per GIO function, each typed with decltype of its declaration in gio.h, so calls are
// checked against the real signatures although nothing links against the library.
struct Gio {
#define BEXLAN_DECLARE(name) decltype(&::name) name = nullptr;
    BEXLAN_GIO_FUNCTIONS(BEXLAN_DECLARE)
#undef BEXLAN_DECLARE
};

// The functions, or null when the library or one of them is missing.
const Gio* gio()
{
    // A function-local static, so the library is opened and bound once, on the first call, and
    // concurrent first callers wait for that single initialisation; a failed load is remembered
    // and never retried.
    static const std::optional<Gio> loaded = []() -> std::optional<Gio> {
        // Never closed: GIO keeps threads and types that outlive any caller.
        void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW resolves every symbol when the library is opened and RTLD_LOCAL keeps them out
        // of the global namespace; without the library every schema lookup reports the schema as
        // absent.
        if (library == nullptr)
            return std::nullopt;
        Gio functions;
        // Every listed function must resolve; one missing symbol makes the whole table unusable,
        // so callers see either all functions or none.
        bool complete = true;
#define BEXLAN_BIND(name)                                                                          \
    functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                   \
    complete = complete && functions.name != nullptr;
        BEXLAN_GIO_FUNCTIONS(BEXLAN_BIND)
#undef BEXLAN_BIND
        if (!complete)
            return std::nullopt;
        return functions;
    }();
    // A pointer into the static optional, valid for the rest of the process.
    return loaded ? &*loaded : nullptr;
}

// Only called where a settings object exists, which needed the library.
const Gio& api()
{
    // Dereferences without a check, so it must only be reached after gio() returned non-null, as
    // every path through lookupSchema ensures.
    return *gio();
}

struct SchemaUnref {
    // The deleter goes through the loaded table because nothing links against GIO directly.
    void operator()(GSettingsSchema* schema) const { api().g_settings_schema_unref(schema); }
};
using SchemaPtr = std::unique_ptr<GSettingsSchema, SchemaUnref>;

// The installed schema with a speed key, or null (also when GIO cannot be loaded).
SchemaPtr lookupSchema()
{
    if (gio() == nullptr)
        return nullptr;
    // The default source belongs to GIO and is not unreferenced.
    GSettingsSchemaSource* source = api().g_settings_schema_source_get_default();
    if (source == nullptr)
        return nullptr;
    // TRUE also searches the parents of the default source; the returned reference is owned by
    // SchemaPtr and released through the loaded unref.
    SchemaPtr schema(api().g_settings_schema_source_lookup(source, kSchema, TRUE));
    // A schema without the speed key is treated as not installed, so every GnomePointerSettings
    // has at least the speed on the desktop.
    if (schema && !api().g_settings_schema_has_key(schema.get(), kSpeedKey))
        return nullptr;
    return schema;
}

// GSettings refuses a key that the administrator locked down.
Error notWritable(const char* key)
{
    // operation_not_permitted lets callers tell a locked key from an out-of-range value, which is
    // refused with invalid_argument.
    return MakeError(std::errc::operation_not_permitted, std::string("the desktop does not let ") +
                                                             kSchema + " " + key + " be changed");
}

} // namespace

bool GnomeMouseSchemaInstalled()
{
    // The schema reference is dropped at once, but the first call still loads GIO.
    return lookupSchema() != nullptr;
}

void GnomePointerSettings::Unref::operator()(GSettings* settings) const
{
    // Defined here rather than in the header because GSettings is only forward-declared there and
    // the release goes through the dynamically loaded g_object_unref.
    api().g_object_unref(settings);
}

std::unique_ptr<GnomePointerSettings>
GnomePointerSettings::Create(const std::filesystem::path& storeFile, bool gnomeDesktop)
{
    // Also null when GIO cannot be loaded, so OpenPointerSettings falls back to the store.
    const SchemaPtr schema = lookupSchema();
    if (!schema)
        return nullptr;
    // A key the schema has goes to the desktop; a key this GNOME lacks is kept in the store file
    // instead.
    const auto home = [&](const char* key) {
        return api().g_settings_schema_has_key(schema.get(), key) ? Home::Desktop : Home::Store;
    };
    // The null backend and path select the default backend and the schema's own path.
    std::unique_ptr<GSettings, Unref> settings(
        api().g_settings_new_full(schema.get(), nullptr, nullptr));
    if (!settings)
        return nullptr;
    return std::unique_ptr<GnomePointerSettings>(
        new GnomePointerSettings(std::move(settings), home(kDoubleClickKey), home(kAccelerationKey),
                                 storeFile, gnomeDesktop));
}

GnomePointerSettings::GnomePointerSettings(std::unique_ptr<GSettings, Unref> settings,
                                           Home doubleClick, Home acceleration,
                                           const std::filesystem::path& storeFile,
                                           bool gnomeDesktop)
    : m_settings(std::move(settings)), m_doubleClick(doubleClick), m_acceleration(acceleration),
      m_store(storeFile), m_gnomeDesktop(gnomeDesktop)
{
}

std::vector<DesktopGap> GnomePointerSettings::desktopGaps() const
{
    // Outside a GNOME session the values are still written to GNOME's keys, but none reaches the
    // running desktop, so all four settings are reported.
    if (!m_gnomeDesktop)
        return {{PointerSettingName::Speed, DesktopGapReason::NotGnomeDesktop},
                {PointerSettingName::WheelScrollLines, DesktopGapReason::NotGnomeDesktop},
                {PointerSettingName::DoubleClickTime, DesktopGapReason::NotGnomeDesktop},
                {PointerSettingName::Acceleration, DesktopGapReason::NotGnomeDesktop}};
    // GNOME never has wheel lines, so this gap is always present; a GNOME with both optional keys
    // reports only this one.
    std::vector<DesktopGap> gaps{
        {PointerSettingName::WheelScrollLines, DesktopGapReason::GnomeHasNoSuchSetting}};
    if (m_doubleClick == Home::Store)
        gaps.push_back(
            {PointerSettingName::DoubleClickTime, DesktopGapReason::GnomeHasNoSuchSetting});
    if (m_acceleration == Home::Store)
        gaps.push_back({PointerSettingName::Acceleration, DesktopGapReason::GnomeHasNoSuchSetting});
    return gaps;
}

int32_t GnomePointerSettings::speed() const
{
    // GNOME's double goes through the shared mapping; for example 0.5 reads as 15.
    return PointerSpeedFromGnomeSpeed(api().g_settings_get_double(m_settings.get(), kSpeedKey));
}

Status GnomePointerSettings::setSpeed(int32_t speed)
{
    // Checked before touching GSettings, so a value out of range never reaches dconf.
    if (speed < kMinPointerSpeed || speed > kMaxPointerSpeed)
        return PointerValueOutOfRange("pointer speed", speed, kMinPointerSpeed, kMaxPointerSpeed);
    // For example speed 5 writes (5 - 10) / 9, about -0.556; false from the setter means the key
    // is not writable.
    if (!api().g_settings_set_double(m_settings.get(), kSpeedKey,
                                     GnomeSpeedFromPointerSpeed(speed)))
        return notWritable(kSpeedKey);
    // Writes reach dconf asynchronously; a short-lived bexlanctl must not exit before.
    api().g_settings_sync();
    return {};
}

uint32_t GnomePointerSettings::doubleClickTime() const
{
    // A GNOME without the key: the store file answers instead.
    if (m_doubleClick == Home::Store)
        return m_store.doubleClickTime();
    const int milliseconds = api().g_settings_get_int(m_settings.get(), kDoubleClickKey);
    // A desktop value outside 1..5000 is not clamped but replaced by the default 500, so a stored
    // 0 or 9000 reads as 500.
    if (milliseconds < static_cast<int>(kMinDoubleClickTime) ||
        milliseconds > static_cast<int>(kMaxDoubleClickTime))
        return kDefaultPointerValues.doubleClickMs;
    return static_cast<uint32_t>(milliseconds);
}

Status GnomePointerSettings::setDoubleClickTime(uint32_t milliseconds)
{
    if (m_doubleClick == Home::Store)
        return m_store.setDoubleClickTime(milliseconds);
    // The range check comes after the store branch because the store checks the same range itself.
    if (milliseconds < kMinDoubleClickTime || milliseconds > kMaxDoubleClickTime)
        return PointerValueOutOfRange("double-click time", milliseconds, kMinDoubleClickTime,
                                      kMaxDoubleClickTime);
    if (!api().g_settings_set_int(m_settings.get(), kDoubleClickKey,
                                  static_cast<int>(milliseconds)))
        return notWritable(kDoubleClickKey);
    api().g_settings_sync();
    return {};
}

bool GnomePointerSettings::acceleration() const
{
    if (m_acceleration == Home::Store)
        return m_store.acceleration();
    // g_settings_get_string returns a newly allocated string, freed here through the loaded
    // g_free.
    const std::unique_ptr<gchar, decltype(Gio::g_free)> profile(
        api().g_settings_get_string(m_settings.get(), kAccelerationKey), api().g_free);
    // A null profile counts as accelerating, the same as an unknown name.
    return profile == nullptr || GnomeProfileAccelerates(profile.get());
}

Status GnomePointerSettings::setAcceleration(bool on)
{
    if (m_acceleration == Home::Store)
        return m_store.setAcceleration(on);
    // 'default' and 'adaptive' both accelerate: one of them stays as the user chose it.
    if (acceleration() == on)
        return {};
    // Only reached when the state must flip: on writes adaptive, off writes flat.
    if (!api().g_settings_set_string(m_settings.get(), kAccelerationKey,
                                     on ? kAcceleratingProfile : kFlatProfile))
        return notWritable(kAccelerationKey);
    api().g_settings_sync();
    return {};
}

} // namespace bexlan
