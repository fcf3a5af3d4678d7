/*
 * Builds the program's icon from hicolor PNG files at fixed sizes, looking under the data folder,
 * then beside its parent, and falls back to the desktop icon theme when neither holds a file.
 */
#include "gui/app_icon.h"

#include "gui/prompts.h"

#include <array>
#include <system_error>

namespace bexlan {

namespace {

constexpr std::array<int, 8> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

} // namespace

QIcon AppIcon(const std::filesystem::path& dataDirectory)
{
    for (const std::filesystem::path& theme :
         {dataDirectory / "icons" / "hicolor", dataDirectory.parent_path() / "icons" / "hicolor"}) {
        QIcon icon;
        // Missing sizes are skipped; any single file is enough to use that folder.
        for (const int size : kIconSizes) {
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path file = theme / folder / "apps" / "bexlan.png";
            std::error_code error;
            // The error_code overload keeps an unreadable path from throwing; it counts as absent.
            if (std::filesystem::is_regular_file(file, error)) {
                icon.addFile(FromFilesystemPath(file), QSize(size, size));
            }
        }
        if (!icon.isNull()) {
            return icon;
        }
    }
    return QIcon::fromTheme(QStringLiteral("bexlan"));
}

} // namespace bexlan
