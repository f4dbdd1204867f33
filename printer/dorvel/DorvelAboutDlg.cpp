/*
 * Builds the About box in code: a drive icon from the current style, three lines of text with the
 * version taken from the application at run time, and an OK button that closes the box as
 * accepted.
 */
#include "DorvelAboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

CDorvelAboutDlg::CDorvelAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Dorvel");
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    layout->addWidget(icon);
    layout->addWidget(new QLabel("Zelvoran Quorvix application", this));
    layout->addWidget(new QLabel("Printer Device Path", this));
    layout->addWidget(new QLabel("Version " + QApplication::applicationVersion(), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
