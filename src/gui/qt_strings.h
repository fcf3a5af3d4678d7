#pragma once

#include <QString>

#include <string_view>

namespace bexlan {

// UTF-8 text, as every layer below keeps it, as a Qt string.
inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace bexlan
