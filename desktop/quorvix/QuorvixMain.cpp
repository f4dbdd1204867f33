// Quorvix: fills in and signs PDF documents.
#include "ChildView.h"
#include "FullDisk.h"
#include "HandOverCopy.h"
#include "QuorvixApp.h"
#include "ReadAhead.h"
#include "ScreenUnits.h"
#include "ShellStyle.h"
#include "TempFolder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    quorvix::FailWritesPastSizeLimit();
    // The document named on the command line is read and its first page
    // rendered while the application starts and builds its window.
    quorvix::CReadAheadScope readAhead(argc, argv, quorvix::kLogPixels);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvix"));
    UseShellStyle();
    CQuorvixApp theApp;
    // Before anything is made that an end must clear away.
    theApp.EndOnSignals();
    // The private temporary folder exists from the start and goes at exit;
    // making it removes the ones that killed runs left.
    win::TempFolder();
    // Copies handed to the mail program or the viewer are kept a week for
    // them to read; older ones go now.
    quorvix::PruneHandOverFolders();

    QStringList args = QApplication::arguments();
    args.removeFirst();
    if (!theApp.InitInstance(args, [](QWidget* parent, IViewHost& host) { return new CChildView(parent, &host); }))
        return 1;
    QApplication::exec();
    return theApp.ExitInstance();
}
