// The desktop program's start and close, without a person: it opens the
// document named on its command line, reports where its files lie and
// closes its window at once, so a test can look at what the exit leaves.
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
    win::TempFolder();
    CQuorvixApp theApp;
    QStringList args = QApplication::arguments();
    args.removeFirst();
    CChildView* view = nullptr;
    if (!theApp.InitInstance(args, [&view](QWidget* parent) { return view = new CChildView(parent); })) return 1;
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
        theApp.GetMainWnd()->close();
    });
    QApplication::exec();
    return theApp.ExitInstance();
}
