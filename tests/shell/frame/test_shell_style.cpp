// The program's style draws the platform style's own pictures, its menu
// icons are read when first drawn, and the main window is built without the
// picture-format plugins being loaded for either.
#include "FakeView.h"
#include "IconResources.h"
#include "ShellResources.h"
#include "ShellStyle.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

namespace {

// Renders the icon at one size and mode, then converts to ARGB32 so that pictures from differently
// formatted pixmaps compare equal pixel by pixel with ==.
QImage Picture(const QIcon& icon, QSize size, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Looks for any mapped file whose path contains "/imageformats/", the folder Qt loads image-format
// plugins from. If /proc/self/maps cannot be opened, this reports false, as if nothing were
// loaded.
bool PictureFormatPluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

}  // namespace

TEST(ShellStyle, DrawsTheToolBarArrowsOfItsBaseStyle)
{
    struct Case {
        QStyle::StandardPixmap pixmap;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::LeftToRight},
        {QStyle::SP_ToolBarHorizontalExtensionButton, Qt::RightToLeft},
        {QStyle::SP_ToolBarVerticalExtensionButton, Qt::LeftToRight},
    };
    for (const char* base : {"fusion", "windows"}) {
        SCOPED_TRACE(base);
        // Each base style is created twice, once wrapped in the shell style and once plain, so
        // both draw from equal starting points.
        CShellStyle ours(QStyleFactory::create(QLatin1String(base)));
        const std::unique_ptr<QStyle> theirs(QStyleFactory::create(QLatin1String(base)));
        ASSERT_TRUE(theirs);
        for (const Case& c : cases) {
            QStyleOption option;
            option.direction = c.direction;
            const QIcon mine = ours.standardIcon(c.pixmap, &option);
            const QIcon expected = theirs->standardIcon(c.pixmap, &option);
            ASSERT_FALSE(mine.isNull());
            // The sizes must match first, so looping over the expected sizes also covers every
            // size of ours.
            ASSERT_EQ(mine.availableSizes(), expected.availableSizes());
            for (const QSize size : expected.availableSizes())
                EXPECT_EQ(Picture(mine, size), Picture(expected, size)) << size.width() << "x" << size.height();
        }
    }
}

TEST(ShellStyle, MenuIconsLookAsTheirPicturesInEveryMode)
{
    // The resources must be registered before ":/menu" is listed, or the list is empty and the
    // assertion below fails.
    quorvix::InitShellResources();
    const QDir menu(QStringLiteral(":/menu"));
    const QStringList pictures = menu.entryList({QStringLiteral("*.png")});
    ASSERT_FALSE(pictures.isEmpty());
    const QString path = menu.filePath(pictures.first());
    const QIcon ours = quorvix::PngPictureIcon(path);
    const QIcon plain(quorvix::ReadPngPicture(path));
    ASSERT_FALSE(ours.isNull());
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        EXPECT_EQ(Picture(ours, QSize(16, 16), mode), Picture(plain, QSize(16, 16), mode)) << mode;
    EXPECT_EQ(ours.availableSizes(), plain.availableSizes());

    // A path with no picture behind it must give a null icon rather than an empty one.
    EXPECT_TRUE(quorvix::PngPictureIcon(QStringLiteral(":/menu/no-such-picture.png")).isNull());
}

TEST(ShellStyle, MainWindowIsBuiltWithoutPictureFormatPlugins)
{
    UseShellStyle();
    FrameFixture f;
    CMainFrame& frame = f.Build();
    frame.show();
    // Processing events lets the shown window paint, so any icon or picture read on first draw
    // happens before the probe.
    QCoreApplication::processEvents();
    EXPECT_FALSE(PictureFormatPluginLoaded());

    // The probe sees them once something asks for them.
    QImageReader::supportedImageFormats();
    EXPECT_TRUE(PictureFormatPluginLoaded());
}
