#pragma once

#include "system/pointer_settings.h"

#include <memory>

typedef struct _GSettings GSettings;

namespace bexlan {

// GNOME's mouse settings (org.gnome.desktop.peripherals.mouse): speed and double-click time
// go to the desktop; GNOME has no wheel scroll lines, so those stay in our store, as does
// the double-click time on a GNOME without that key.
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

    struct Unref {
        void operator()(GSettings* settings) const;
    };

private:
    enum class DoubleClickHome { Desktop, Store };

    GnomePointerSettings(std::unique_ptr<GSettings, Unref> settings, DoubleClickHome doubleClick,
                         const std::filesystem::path& storeFile, bool gnomeDesktop);

    std::unique_ptr<GSettings, Unref> m_settings;
    DoubleClickHome m_doubleClick;
    StoredPointerSettings m_store;
    bool m_gnomeDesktop;
};

} // namespace bexlan
