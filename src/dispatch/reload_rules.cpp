/*
 * Copies the shown record's page-tab entries over those of newly loaded settings.
 */
#include "dispatch/reload_rules.h"

namespace bexlan {

void KeepPage(SettingsRecord& loaded, const SettingsRecord& shown)
{
    for (Region page : RadioGroupMembers(RadioGroup::Page)) {
        loaded[page] = shown[page];
    }
}

} // namespace bexlan
