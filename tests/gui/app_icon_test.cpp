// The window's icon comes from the PNGs the build draws, in a build tree and in an installed
// layout alike.
#include "gui/app_icon.h"
#include "gui/prompts.h"
#include "support/qt_environment.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace bexlan {
namespace {

testing::Environment* const qt = testing::AddGlobalTestEnvironment(new QtEnvironment);

const QList<QSize> kSizes{QSize(16, 16), QSize(22, 22), QSize(24, 24),   QSize(32, 32),
                          QSize(48, 48), QSize(64, 64), QSize(128, 128), QSize(256, 256)};

void expectEverySize(const QIcon& icon)
{
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), kSizes);
    for (const QSize& size : kSizes) {
        const QImage picture = icon.pixmap(size).toImage();
        EXPECT_EQ(picture.size(), size);
        // Transparent corners around an opaque middle: the drawing, not an empty file.
        EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << size.width();
        EXPECT_EQ(qAlpha(picture.pixel(size.width() / 2, size.height() / 2)), 255) << size.width();
    }
}

TEST(AppIconTest, BuildTreeAndInstalledLayoutBothHaveEverySize)
{
    const std::filesystem::path built = BuiltSkinsDirectory().parent_path();
    expectEverySize(AppIcon(built));

    // PREFIX/share/bexlan beside PREFIX/share/icons.
    QTemporaryDir prefix;
    const std::filesystem::path share = ToFilesystemPath(prefix.path()) / "share";
    std::filesystem::create_directories(share / "bexlan");
    std::filesystem::copy(built / "icons", share / "icons",
                          std::filesystem::copy_options::recursive);
    expectEverySize(AppIcon(share / "bexlan"));
}

} // namespace
} // namespace bexlan
