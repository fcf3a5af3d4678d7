#include "formats/profile_repair.h"

#include <algorithm>

#include "core/button_functions.h"
#include "text/app_texts.h"

namespace bexlan {
namespace {

constexpr RadioGroup kRepairedGroups[] = {
    RadioGroup::LightMode,  RadioGroup::ReportRate,     RadioGroup::Light1,
    RadioGroup::Light2,     RadioGroup::Light3,         RadioGroup::WheelMode,
    RadioGroup::Brightness, RadioGroup::BreathingSpeed, RadioGroup::Profile,
};

bool fromFile(EntryOrigin origin)
{
    return origin == EntryOrigin::File || origin == EntryOrigin::SharedKey;
}

// The pointer steps also hold what the desktop gave them (TakePointerValues), and the
// program saves them so: a pointer speed of 1 is step -1, more than 10 wheel lines a step
// above 9 (up to the 100 lines Windows offers).
constexpr int32_t kLowestDesktopStep = -1;
constexpr int32_t kHighestWheelStep = 99;

int32_t lowest(const SettingEntry& entry)
{
    return entry.region == XSpeed || entry.region == XScroll ? kLowestDesktopStep : entry.minimum;
}

int32_t highest(const SettingEntry& entry)
{
    return entry.region == XScroll ? kHighestWheelStep : entry.maximum;
}

int32_t inRange(const SettingEntry& entry, int32_t value)
{
    switch (entry.kind) {
    case SettingKind::Function:
        return FunctionMenuGroup(value) == MenuGroup::None ||
                       FunctionMenuGroup(value) == MenuGroup::SubmenuTitle
                   ? FunctionCode(ButtonFunction::ButtonClose)
                   : value;
    case SettingKind::Radio:
    case SettingKind::Toggle:
        // Whatever is not 0 was taken as set, by the window and by the mouse.
        return value != 0 ? 1 : 0;
    case SettingKind::Level:
    case SettingKind::Colour:
        break;
    }
    return std::clamp(value, lowest(entry), highest(entry));
}

// The member a group keeps: the first set one the file gave, else the first set one of the
// others, else the factory's; nullopt when the factory has none either.
std::optional<Region> chosenMember(const SettingsRecord& record, const SettingsRecord& factory,
                                   const EntryOrigins& origins, std::span<const Region> members)
{
    for (const bool file : {true, false}) {
        for (const Region member : members) {
            if (fromFile(origins[member]) == file && record[member] != 0) {
                return member;
            }
        }
    }
    for (const Region member : members) {
        if (factory[member] != 0) {
            return member;
        }
    }
    return std::nullopt;
}

} // namespace

int RepairLoadedSettings(SettingsRecord& record, const SettingsRecord& factory,
                         const EntryOrigins& origins)
{
    const SettingsRecord loaded = record;
    int corrected = 0;
    for (const SettingEntry& entry : SettingEntries) {
        if (entry.group == RadioGroup::Page) {
            continue;
        }
        int32_t& value = record[entry.region];
        const int32_t fixed = inRange(entry, value);
        if (fixed != value && origins[entry.region] == EntryOrigin::SharedKey &&
            (value < lowest(entry) || value > highest(entry))) {
            ++corrected;
        }
        value = fixed;
    }
    for (const RadioGroup group : kRepairedGroups) {
        const std::span<const Region> members = RadioGroupMembers(group);
        const std::optional<Region> chosen = chosenMember(record, factory, origins, members);
        for (const Region member : members) {
            record[member] = chosen == member ? 1 : 0;
        }
    }
    for (const SettingEntry& entry : SettingEntries) {
        if (origins[entry.region] == EntryOrigin::File &&
            record[entry.region] != loaded[entry.region]) {
            ++corrected;
        }
    }
    return corrected;
}

std::string ProfileRepairDetails(const ProfileRepairs& repairs, Language language)
{
    std::string text;
    if (repairs.missing != 0) {
        text = FormatAppText(AppTextId::ProfileEntriesMissing, language,
                             std::to_string(repairs.missing));
    }
    if (repairs.outOfRange != 0) {
        if (!text.empty()) {
            text += "; ";
        }
        text += FormatAppText(AppTextId::ProfileValuesCorrected, language,
                              std::to_string(repairs.outOfRange));
    }
    return text;
}

std::string DescribeProfileRepairs(const ProfileRepairs& repairs, Language language)
{
    if (!repairs.any()) {
        return {};
    }
    return FormatAppText(AppTextId::ProfileRepaired, language,
                         ProfileRepairDetails(repairs, language));
}

} // namespace bexlan
