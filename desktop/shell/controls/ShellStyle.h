#pragma once
// The program's widget style: the platform's own, with the toolbar extension
// arrows read as the PNG pictures they are. Asked for by name only, the
// picture readers would first load every picture-format plugin to guess the
// format, as each toolbar is made at start-up.
#include <QProxyStyle>

class CShellStyle : public QProxyStyle {
public:
    // Over the application's default style unless given another.
    explicit CShellStyle(QStyle* base = nullptr);
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    bool m_bCommonPictures = false;  // the base style draws the common style's pictures
    mutable QIcon m_horizontal[2];   // left to right, right to left
    mutable QIcon m_vertical;
};

// Puts the style on the application, before the first window is made.
void UseShellStyle();
