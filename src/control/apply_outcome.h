#pragma once

#include "device/transfer_sequences.h"
#include "text/app_texts.h"

#include <optional>
#include <string>

namespace bexlan {

// A message box's worth, UTF-8.
struct MessageBoxText {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;

    friend bool operator==(const MessageBoxText&, const MessageBoxText&) = default;
};

// What the window says after an upload, in `language`: the transfer's own message and, when
// the upload did not go through, a line on what the mouse holds now (nothing new, or the new
// general settings with its old buttons). A mouse that went away is said to have gone, not to
// have refused. Nullopt when the upload has nothing to say (no mouse, declined).
std::optional<MessageBoxText> DescribeApply(const ApplyResult& result, Language language);

} // namespace bexlan
