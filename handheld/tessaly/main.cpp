// Tessaly, the signature pad: one window, the server of the device link, one
// copy at a time.
#include <QApplication>

#include "FullDisk.h"
#include "SingleInstance.h"
#include "TessalyDlg.h"

int main(int argc, char** argv)
{
    quorvix::FailWritesPastSizeLimit();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessaly");
    QApplication::setOrganizationName("Zelvoran");

    SingleInstance instance("tessaly");
    if (!instance.IsFirst()) return 0;  // the running copy has been brought forward

    CTessalyDlg dlg;
    QObject::connect(&instance, &SingleInstance::activationRequested, &dlg, [&dlg] {
        dlg.setWindowState((dlg.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        dlg.raise();
        dlg.activateWindow();
    });
    dlg.showMaximized();
    return app.exec();
}
