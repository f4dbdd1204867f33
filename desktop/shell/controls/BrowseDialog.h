#pragma once
// A small wrapper around the open and save dialogs and the folder browser:
// keeps the dialog's settings and the chosen path together, runs the dialog
// and hands back the path. The dialogs themselves sit behind a seam, so
// tests answer them instead of a person.
#include "Seam.h"

#include <QString>

#include <optional>
#include <string_view>
#include <utility>

class QFileDialog;
class QWidget;

namespace quorvix {

// Results of the modal runs.
inline constexpr int kBrowseOk = 1;
inline constexpr int kBrowseCancel = 2;

// Flags of the file dialogs that the callers pass, with their platform values.
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr unsigned OFN_HIDEREADONLY = 0x00000004;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr unsigned OFN_EXPLORER = 0x00080000;

// Flags of the folder browser: only file-system folders (and their
// ancestors) can be confirmed; every folder chosen here is one.
inline constexpr unsigned BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr unsigned BIF_RETURNFSANCESTORS = 0x0008;

// One run of a dialog, as the seam sees it.
struct BrowseRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString title;
    QString initialPath;  // the folder to show, or the file name to propose
    QString initialFolder;
    QString filter;       // Qt's form: "Description (*.a *.b);;..."
    int filterIndex = 0;  // the filter shown first, by its place in the list
    QString defaultExtension;
    unsigned flags = 0;
    QWidget* owner = nullptr;
};

// What the user confirmed: the path and, for the file dialogs, the filter
// shown then, by its place in the list (-1 when not known).
struct BrowseAnswer {
    BrowseAnswer(QString chosenPath, int chosenFilter = -1) : path(std::move(chosenPath)), filterIndex(chosenFilter) {}
    QString path;
    int filterIndex;
};

// Whoever answers the dialogs: Qt's file dialogs in production.
class IChooser {
public:
    virtual ~IChooser() = default;
    // The answer, or nothing when the user cancelled.
    virtual std::optional<BrowseAnswer> Choose(const BrowseRequest& request) = 0;
    static IChooser& Production();
};

// Where a chooser starts when its caller names no folder: the folder of the
// user's last choice in this run while it exists, else the user's documents
// folder while that exists, else the home folder.
QString DefaultStartFolder();

}  // namespace quorvix

// The dialog's settings, named as the callers know them.
struct BrowseRecord {
    QWidget* hwndOwner = nullptr;
    QString lpstrFilter;
    QString lpstrDefExt;
    QString lpstrInitialDir;
    QString lpstrTitle;
    unsigned Flags = 0;
    // The filter shown first, counted from 1 (0 counts as 1); after a
    // confirmed run, the one the user was on.
    unsigned nFilterIndex = 0;
};

class CBrowseDialog {
public:
    // The folder browser's form: nothing set, the open flag on.
    CBrowseDialog();
    // The file dialogs' form. filter is in the platform's form: pairs of a
    // description and a pattern list, each ended by a zero byte, the whole
    // list ended by one more.
    CBrowseDialog(bool bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, unsigned dwFlags,
                  std::string_view lpszFilter, QWidget* pParentWnd);
    virtual ~CBrowseDialog();

    // kBrowseOk when the user confirmed a file, kBrowseCancel otherwise.
    // Without an initial folder, or an initial name with a folder of its
    // own, the dialog starts in DefaultStartFolder(). With OFN_OVERWRITEPROMPT, a save dialog asks before it hands back
    // an existing file, and shows itself again when the user says No.
    virtual int DoModal();

    // The chosen path of the last successful run: the file after DoModal,
    // the folder after BrowseForFolder.
    QString GetPathName() const;
    // The chosen file's folder with its final separator; empty for no file.
    QString GetFolder() const;

    int BrowseForFolder(const QString& lpszTitle, const QString& lpszInitialFolder, unsigned ulFlags,
                        QWidget* hwndOwner);

    BrowseRecord m_ofn;

private:
    bool m_bOpenFileDialog = true;
    QString m_szFileName;
    QString m_szFileTitle;
    QString m_szFolder;
    bool m_bFolderChosen = false;
};

// Sets up Qt's file dialog for one run of the open or save dialog.
void ConfigureFileDialog(QFileDialog& dialog, const quorvix::BrowseRequest& request);

// The platform's filter list in Qt's form.
QString BrowseFilterToQt(std::string_view filter);
