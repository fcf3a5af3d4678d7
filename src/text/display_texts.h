#pragma once

#include <string>
#include <string_view>

#include "core/key_table.h"
#include "text/language_tables.h"

namespace bexlan {

// What a person reads: the windows, menus, message boxes and the names given to screen
// readers. The language tables stay letter for letter as profile keys and files need them;
// this is the same lookup with their texts corrected where a table names the wrong thing, is
// misspelt, untranslated or an identifier. Files, profile keys and `bexlanctl texts` must keep
// using LookupText.

// The entry as shown; LookupText's text where it needs no correction. "" for an empty entry
// and for an entry or language outside the table.
std::string_view DisplayText(TextTable table, int entry, Language language);

// A key's name as shown: Unicode arrows in place of the symbol font's code points that other
// fonts draw as other shapes. An index past the table reads as "Unknown", as KeyRow does.
std::string_view DisplayKeyName(KeyIndex key);

// FormatKeyCombination with the names as shown: "LCtrl+↑".
std::string DisplayKeyCombination(const KeyCombination& combination);

// The macro list's row for a new macro, and what the name entry shows for it.
std::string_view NewMacroPlaceholder(Language language);

// Whether `text` is the new-macro row's text in any language: a name entry still showing it
// after the language changed names no macro either.
bool IsNewMacroPlaceholder(std::string_view text);

// A label without the spaces that place it on a skin, as a message or a screen reader names it.
std::string WithoutPlacingSpaces(std::string_view label);

} // namespace bexlan
