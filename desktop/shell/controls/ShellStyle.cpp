/*
 * A proxy style that, over the fusion or windows base style, builds the toolbar extension icons
 * itself from the common style's PNG pictures through ReadPngPicture. It caches them in members on
 * the first request. Every other icon, and every other base style, goes to the base style.
 */
#include "ShellStyle.h"

#include "IconResources.h"

#include <QApplication>
#include <QIcon>
#include <QStyleOption>

namespace {

const QString kPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

void AddPicture(QIcon& icon, const QString& name)
{
    const QPixmap picture = quorvix::ReadPngPicture(kPictures + name);
    if (!picture.isNull()) icon.addPixmap(picture);
}

}  // namespace

CShellStyle::CShellStyle(QStyle* base) : QProxyStyle(base)
{
    // Styles of their own (from a platform theme, for instance) may draw
    // other arrows: those are asked for as usual.
    const QString name = baseStyle()->name().toLower();
    // Lower-cased first, so any capitalisation of the style's name matches.
    m_bCommonPictures = name == QLatin1String("fusion") || name == QLatin1String("windows");
}

QIcon CShellStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    if (!m_bCommonPictures) return QProxyStyle::standardIcon(standardIcon, option, widget);
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        // The option's direction wins over the application's; right to left has its own cache slot
        // and its own rtl- pictures.
        const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        QIcon& icon = m_horizontal[rtl ? 1 : 0];
        if (icon.isNull())
            for (const char* size : {"8", "16", "32"})
                AddPicture(icon, QStringLiteral("toolbar-ext-h-%1%2.png")
                                     .arg(rtl ? QStringLiteral("rtl-") : QString(), QLatin1String(size)));
        // If no picture could be read, the icon stays null: the next call tries again, and this
        // one falls back to the base.
        if (!icon.isNull()) return icon;
    } else if (standardIcon == SP_ToolBarVerticalExtensionButton) {
        if (m_vertical.isNull())
            for (const char* size : {"5", "10", "20"})
                AddPicture(m_vertical, QStringLiteral("toolbar-ext-v-%1.png").arg(QLatin1String(size)));
        if (!m_vertical.isNull()) return m_vertical;
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void UseShellStyle()
{
    // QApplication takes ownership of the style; with no base given, the proxy wraps the default
    // style.
    QApplication::setStyle(new CShellStyle);
}
