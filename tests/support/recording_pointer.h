#pragma once

#include "system/pointer_settings.h"

#include <optional>
#include <vector>

namespace bexlan {

// Pointer settings that touch no desktop and only remember what they were given.
class RecordingPointer : public PointerSettings {
public:
    // Starts from values no conversion produces, so every applied value shows.
    explicit RecordingPointer(WindowsPointerValues start = {1, 1, 1}) : m_values(start) {}

    int32_t speed() const override { return m_values.speed; }
    Status setSpeed(int32_t speed) override { return record(m_values.speed, speed); }
    int32_t wheelScrollLines() const override { return m_values.wheelLines; }
    Status setWheelScrollLines(int32_t lines) override
    {
        return record(m_values.wheelLines, lines);
    }
    uint32_t doubleClickTime() const override { return m_values.doubleClickMs; }
    Status setDoubleClickTime(uint32_t ms) override { return record(m_values.doubleClickMs, ms); }
    bool acceleration() const override { return m_values.acceleration; }
    Status setAcceleration(bool on) override { return record(m_values.acceleration, on); }

    std::vector<DesktopGap> desktopGaps() const override { return gaps; }

    int sets = 0;
    // Set: every set fails with it and changes nothing, as a desktop that refuses.
    std::optional<Error> refusal;
    // What the desktop does not take, as a desktop without GNOME's settings reports it.
    std::vector<DesktopGap> gaps;

private:
    template <typename T>
    Status record(T& field, T value)
    {
        if (refusal)
            return *refusal;
        field = value;
        ++sets;
        return {};
    }
    WindowsPointerValues m_values;
};

} // namespace bexlan
