// The desktop program's start and close, without a person: it opens the
// document named on its command line, reports where its files lie and
// closes its window at once, so a test can look at what the exit leaves.
// With --stay it instead marks the document modified, starts to close (the
// question about the changes stays open) and says "asking", so a test can
// end it from outside.
#include "ChildView.h"
#include "MainFrame.h"
#include "QuorvixApp.h"
#include "TempFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CQuorvixApp theApp;
    theApp.EndOnSignals();
    win::TempFolder();
    QStringList args = QApplication::arguments();
    args.removeFirst();
    const bool stay = args.contains(QStringLiteral("--stay"));
    CChildView* view = nullptr;
    if (!theApp.InitInstance(
            args, [&view](QWidget* parent, IViewHost& host) { return view = new CChildView(parent, &host); }))
        return 1;
    QTimer::singleShot(0, [&] {
        const QString folder = win::TempFolder();
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QTextStream out(stdout);
        out << "folder " << folder << '\n';
        out << "private " << int((QFileInfo(folder).permissions() & others) == 0) << '\n';
        out << "working " << int(QFileInfo::exists(view->Document().GetWorkingCopy())) << '\n';
        out << "pages " << view->GetPageCount() << '\n';
        out << "snapshots " << view->Document().History().GetSize() << '\n';
        out.flush();
        if (!stay) {
            theApp.GetMainWnd()->close();
            return;
        }
        view->Document().SetModified(true);
        // Runs once the question's own loop does.
        QTimer::singleShot(0, [] {
            QTextStream asking(stdout);
            asking << "asking\n";
        });
        theApp.GetMainWnd()->close();
    });
    QApplication::exec();
    return theApp.ExitInstance();
}
