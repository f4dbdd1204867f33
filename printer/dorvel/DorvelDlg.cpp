/*
 * Runs the folder dialog. The constructor builds the widgets and wires the buttons, then
 * OnInitDialog fills the path from the stored folder, or from the default when there is none.
 * Browse and Default only rewrite the text field, and nothing is stored until OK. There, accept
 * checks that the text names an existing absolute folder within the byte limit and then saves it.
 * The paths the field is given end in '/'.
 */
#include "DorvelDlg.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "BrowseDialog.h"
#include "DeviceKey.h"
#include "DeviceSettings.h"
#include "DorvelAboutDlg.h"
#include "FileWrite.h"
#include "MessageBox.h"
#include "ModalDialog.h"
#include "PrinterTempFolder.h"

namespace {

// The stored value must fit the reader's 260-byte buffer with its zero.
constexpr int kMaxFolderBytes = quorvix::printer::kFolderBufferBytes - 1;
constexpr unsigned kBrowseFlags = quorvix::BIF_RETURNONLYFSDIRS | quorvix::BIF_RETURNFSANCESTORS;

// Only the end is cut, and any whitespace counts there, not just spaces and tabs.
QString CutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    return text;
}

// For example, "/data/out" becomes "/data/out/", and "/data/out/" is left as it is.
QString WithSeparator(QString folder)
{
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

}  // namespace

CDorvelDlg::CDorvelDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Dorvel");
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Select temporary path for Zelvoran Harlix Device:", this), 0, 0, 1, 3);
    m_path = new QLineEdit(this);
    m_path->setMinimumWidth(360);
    grid->addWidget(m_path, 1, 0, 1, 3);
    m_browse = new QPushButton("Browse", this);
    m_default = new QPushButton("Default", this);
    m_ok = new QPushButton("OK", this);
    m_cancel = new QPushButton("Cancel", this);
    m_ok->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(m_browse);
    row->addWidget(m_default);
    row->addStretch();
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    grid->addLayout(row, 2, 0, 1, 3);

    connect(m_browse, &QPushButton::clicked, this, &CDorvelDlg::OnBrowse);
    connect(m_default, &QPushButton::clicked, this, &CDorvelDlg::OnDefault);
    connect(m_ok, &QPushButton::clicked, this, &CDorvelDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CDorvelDlg::reject);

    // The window menu's About entry has no place in every window manager;
    // the dialog's own context menu carries it.
    auto* about = new QAction("&About Dorvel...", this);
    // The action goes through OnSysCommand with IDM_ABOUTBOX, so one place opens the About box.
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(IDM_ABOUTBOX); });
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // Runs last, once m_path exists, because it writes into that field.
    OnInitDialog();
}

// Maps the dialog's ids to its buttons. QDialog::Accepted stands for OK, and any id not listed
// gives the Cancel button.
QPushButton* CDorvelDlg::Button(int id) const
{
    switch (id) {
        case IDC_BROWSE:
            return m_browse;
        case IDC_DEFAULT:
            return m_default;
        case QDialog::Accepted:
            return m_ok;
        default:
            return m_cancel;
    }
}

QString CDorvelDlg::DefaultFolder()
{
    // Puts the shared rule's folder through the same clean-up as every other path the field is
    // given.
    return WithSeparator(CutTrailingBlanks(QString::fromStdString(quorvix::printer::DefaultTempFolder())));
}

void CDorvelDlg::OnInitDialog()
{
    QString folder = QString::fromStdString(quorvix::printer::StoredDorvelFolder());
    // A stored folder that no longer exists comes back empty, so the field falls back to the
    // default.
    if (folder.isEmpty()) folder = DefaultFolder();
    m_path->setText(WithSeparator(CutTrailingBlanks(folder)));
}

void CDorvelDlg::OnDefault()
{
    m_path->setText(DefaultFolder());
}

void CDorvelDlg::OnBrowse()
{
    CBrowseDialog dialog;
    // The browser starts at the field's current text. On any answer other than kBrowseOk the field
    // keeps its text.
    if (dialog.BrowseForFolder("Select Temporary Path for Device:", m_path->text(), kBrowseFlags, nullptr) ==
        quorvix::kBrowseOk)
        m_path->setText(WithSeparator(CutTrailingBlanks(dialog.GetPathName())));
}

void CDorvelDlg::OnSysCommand(unsigned nID)
{
    // Only the upper bits are compared, so every id from 16 to 31 opens the box and other ids are
    // ignored.
    if ((nID & 0xFFF0u) != IDM_ABOUTBOX) return;
    CDorvelAboutDlg about(this);
    win::RunModal(about);
}

void CDorvelDlg::accept()
{
    // Blanks at both ends are cut here, before the final '/' is ensured. QFileInfo still tests the
    // folder itself when the path ends in '/'.
    const QString text = WithSeparator(m_path->text().trimmed());
    const QFileInfo info(text);
    // A relative folder would be read against whatever folder the print job
    // handler runs in; only a full path names one place.
    if (!info.isAbsolute() || !info.isDir() || text.toUtf8().size() > kMaxFolderBytes) {
        // All three failures give the same message, and the dialog stays open with its text. The
        // length limit counts UTF-8 bytes, so a name made of two-byte letters reaches it at half
        // the character count.
        win::MessageBox(this, "Selected path does not exist", "Dorvel", win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    // The folder the user chose is not lost to a failed save: the dialog
    // stays open with it, and says why.
    if (const auto error = quorvix::printer::StoreDorvelFolder(text.toUtf8().toStdString())) {
        // The message names the user's settings file, the file that StoreDorvelFolder writes.
        const std::string path = quorvix::printer::DeviceKeyPath(QSettings::UserScope);
        const QString file = QString::fromStdString(path);
        // A no-space reason is told as the file's folder being full; any other reason comes in the
        // system's own words.
        const QString why = QString::fromStdString(quorvix::printer::WriteFailureText(error, path));
        win::MessageBox(this, QString("Can not store the folder in \"%1\": %2").arg(file, why), "Dorvel",
                        win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    // Only a folder that was stored closes the dialog as accepted.
    QDialog::accept();
}
