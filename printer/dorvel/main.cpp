// Dorvel: chooses the folder the virtual printer writes its files to.
#include <QApplication>

#include "DorvelDlg.h"
#include "FullDisk.h"

int main(int argc, char** argv)
{
    quorvix::FailWritesPastSizeLimit();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Dorvel");
    QApplication::setApplicationVersion("1.0");
    CDorvelDlg dialog;
    dialog.exec();
    return 0;
}
