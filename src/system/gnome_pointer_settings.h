#pragma once

#include "system/pointer_settings.h"

#include <memory>

typedef struct _GSettings GSettings;

namespace bexlan {

// GNOME's mouse settings (org.gnome.desktop.peripherals.mouse): speed, double-click time and
// acceleration (accel-profile: 'default' and 'adaptive' accelerate, 'flat' does not) go to the
// desktop; GNOME has no wheel scroll lines, so those stay in our store, as does a setting
// whose key this GNOME lacks.
class GnomePointerSettings : public PointerSettings {
public:
    // Null when the schema is not installed. `gnomeDesktop`: the running desktop reads these
    // settings; otherwise they are written all the same, for a GNOME session later, but the
    // desktop does not take them.
    static std::unique_ptr<GnomePointerSettings> Create(const std::filesystem::path& storeFile,
                                                        bool gnomeDesktop = true);

    std::vector<DesktopGap> desktopGaps() const override;

    int32_t speed() const override;
    Status setSpeed(int32_t speed) override;
    int32_t wheelScrollLines() const override { return m_store.wheelScrollLines(); }
    Status setWheelScrollLines(int32_t lines) override
    {
        return m_store.setWheelScrollLines(lines);
    }
    uint32_t doubleClickTime() const override;
    Status setDoubleClickTime(uint32_t milliseconds) override;
    bool acceleration() const override;
    Status setAcceleration(bool on) override;

    struct Unref {
        void operator()(GSettings* settings) const;
    };

private:
    // Where a setting that older GNOMEs lack is kept.
    enum class Home { Desktop, Store };

    GnomePointerSettings(std::unique_ptr<GSettings, Unref> settings, Home doubleClick,
                         Home acceleration, const std::filesystem::path& storeFile,
                         bool gnomeDesktop);

    std::unique_ptr<GSettings, Unref> m_settings;
    Home m_doubleClick;
    Home m_acceleration;
    StoredPointerSettings m_store;
    bool m_gnomeDesktop;
};

} // namespace bexlan
