#include "BrowseDialog.h"

#include "InterfaceLanguage.h"
#include "LanguageTexts.h"
#include "MessageBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The file buffers hold 260 bytes with their terminating zero.
constexpr int kPathCharacters = 259;

// Qt's list of files writes sizes and dates in the system's locale, which
// the interface language does not change; the chooser writes them in the
// interface language's, as the rest of it.
class InterfaceLocaleFiles final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == kTimeColumn) return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        if (index.column() == kSizeColumn && !files->isDir(source))
            return QLocale().formattedDataSize(files->size(source));
        return QIdentityProxyModel::data(index, role);
    }

private:
    // The columns of Qt's file list.
    static constexpr int kSizeColumn = 1;
    static constexpr int kTimeColumn = 3;
};

std::optional<quorvix::BrowseAnswer> RunRealDialog(const quorvix::BrowseRequest& request)
{
    using Kind = quorvix::BrowseRequest::Kind;
    if (request.kind == Kind::Folder) {
        QFileDialog dialog(request.owner, request.title, request.initialPath);
        dialog.setProxyModel(new InterfaceLocaleFiles(&dialog));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
            dialog.selectedFiles().constFirst().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
    QFileDialog dialog(request.owner, request.title);
    ConfigureFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const auto filter = request.filter.split(QStringLiteral(";;")).indexOf(dialog.selectedNameFilter());
    return quorvix::BrowseAnswer(dialog.selectedFiles().constFirst(), int(filter));
}

class QtChooser final : public quorvix::IChooser {
public:
    std::optional<quorvix::BrowseAnswer> Choose(const quorvix::BrowseRequest& request) override
    {
        return RunRealDialog(request);
    }
};

std::optional<quorvix::BrowseAnswer> Run(const quorvix::BrowseRequest& request)
{
    return quorvix::Seam<quorvix::IChooser>::Get().Choose(request);
}

// The folder of the last file or folder chosen in this run.
QString& LastFolder()
{
    static QString folder;
    return folder;
}

// The save dialog's own question before a chosen file is replaced.
bool ConfirmReplace(const QString& path, QWidget* owner)
{
    const QString text = quorvix::FillIn(quorvix::InterfaceMessage(QStringLiteral("BD1")), QFileInfo(path).fileName());
    return win::MessageBox(owner, text, quorvix::InterfaceMessage(QStringLiteral("BD2")),
                           win::MB_YESNO | win::MB_ICONWARNING) == win::IDYES;
}

// A kind of file in the interface language; one the program does not name
// keeps the caller's words.
QString FileKindDescription(const QString& description)
{
    const QString key = quorvix::FileKindKey(description);
    return key.isEmpty() ? description : quorvix::InterfaceDialogText(key);
}

}  // namespace

quorvix::IChooser& quorvix::IChooser::Production()
{
    static QtChooser chooser;
    return chooser;
}

QString quorvix::DefaultStartFolder()
{
    // A dialog given no folder would start in the current folder, which is
    // the program's own when it was started from a menu.
    if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir()) return LastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void ConfigureFileDialog(QFileDialog& dialog, const quorvix::BrowseRequest& request)
{
    using Kind = quorvix::BrowseRequest::Kind;
    dialog.setProxyModel(new InterfaceLocaleFiles(&dialog));
    dialog.setAcceptMode(request.kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // A save dialog that must name an existing file (the save at close)
    // refuses any other name, as the open dialog does.
    dialog.setFileMode((request.flags & quorvix::OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The chooser asks before replacing a file itself (OFN_OVERWRITEPROMPT),
    // so the question is never asked twice.
    if (request.kind == Kind::Save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.filter.isEmpty()) {
        dialog.setNameFilter(request.filter);
        const QStringList filters = request.filter.split(QStringLiteral(";;"));
        if (request.filterIndex > 0 && request.filterIndex < filters.size())
            dialog.selectNameFilter(filters[request.filterIndex]);
    }
    // Callers give the extension with or without its dot (".pdf", "pdf").
    QString extension = request.defaultExtension;
    if (extension.startsWith('.')) extension.remove(0, 1);
    if (!extension.isEmpty()) dialog.setDefaultSuffix(extension);
    if (!request.initialFolder.isEmpty()) dialog.setDirectory(request.initialFolder);
    if (!request.initialPath.isEmpty()) dialog.selectFile(request.initialPath);
}

QString BrowseFilterToQt(std::string_view filter)
{
    QStringList parts;
    std::size_t start = 0;
    while (start < filter.size() && filter[start] != '\0') {
        auto end = filter.find('\0', start);
        if (end == std::string_view::npos) end = filter.size();
        parts << QString::fromUtf8(filter.data() + start, static_cast<qsizetype>(end - start));
        start = end + 1;
    }
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (auto& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == "*.*") pattern = "*";
        }
        // Descriptions usually name their patterns already, "PDF Files (*.pdf)";
        // Qt wants them once, at the end, so that group is replaced, not repeated.
        QString description = parts[i].trimmed();
        if (description.endsWith(')')) {
            const auto open = description.lastIndexOf('(');
            if (open >= 0) description = description.left(open).trimmed();
        }
        filters << FileKindDescription(description) + " (" + patterns.join(' ') + ")";
    }
    return filters.join(";;");
}

CBrowseDialog::CBrowseDialog() = default;

CBrowseDialog::CBrowseDialog(bool bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, unsigned dwFlags,
                             std::string_view lpszFilter, QWidget* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.lpstrDefExt = lpszDefExt ? QString::fromUtf8(lpszDefExt) : QString();
    m_ofn.lpstrFilter = BrowseFilterToQt(lpszFilter);
    m_ofn.hwndOwner = pParentWnd;
    m_ofn.Flags = dwFlags | quorvix::OFN_EXPLORER;
    if (lpszFileName) m_szFileName = QString::fromUtf8(lpszFileName).left(kPathCharacters);
}

CBrowseDialog::~CBrowseDialog() = default;

int CBrowseDialog::DoModal()
{
    quorvix::BrowseRequest request;
    request.kind = m_bOpenFileDialog ? quorvix::BrowseRequest::Kind::Open : quorvix::BrowseRequest::Kind::Save;
    request.title = m_ofn.lpstrTitle;
    request.initialPath = m_szFileName;
    request.initialFolder = m_ofn.lpstrInitialDir;
    if (request.initialFolder.isEmpty() && !QFileInfo(m_szFileName).isAbsolute())
        request.initialFolder = quorvix::DefaultStartFolder();
    request.filter = m_ofn.lpstrFilter;
    request.filterIndex = m_ofn.nFilterIndex > 0 ? int(m_ofn.nFilterIndex) - 1 : 0;
    request.defaultExtension = m_ofn.lpstrDefExt;
    request.flags = m_ofn.Flags;
    request.owner = m_ofn.hwndOwner;
    std::optional<quorvix::BrowseAnswer> chosen;
    for (;;) {
        chosen = Run(request);
        if (!chosen || chosen->path.isEmpty()) return quorvix::kBrowseCancel;
        if (chosen->filterIndex >= 0) request.filterIndex = chosen->filterIndex;
        if (m_bOpenFileDialog || !(m_ofn.Flags & quorvix::OFN_OVERWRITEPROMPT) || !QFileInfo::exists(chosen->path) ||
            ConfirmReplace(chosen->path, m_ofn.hwndOwner))
            break;
        // No: the dialog again, where the user left it.
        request.initialPath = chosen->path;
    }
    m_szFileName = chosen->path;
    m_szFileTitle = QFileInfo(chosen->path).fileName();
    m_ofn.nFilterIndex = unsigned(request.filterIndex) + 1;
    LastFolder() = QFileInfo(chosen->path).absolutePath();
    m_bFolderChosen = false;
    return quorvix::kBrowseOk;
}

QString CBrowseDialog::GetPathName() const
{
    return m_bFolderChosen ? m_szFolder : m_szFileName;
}

QString CBrowseDialog::GetFolder() const
{
    return m_szFileName.left(m_szFileName.lastIndexOf('/') + 1);
}

int CBrowseDialog::BrowseForFolder(const QString& lpszTitle, const QString& lpszInitialFolder, unsigned ulFlags,
                                   QWidget* hwndOwner)
{
    quorvix::BrowseRequest request;
    request.kind = quorvix::BrowseRequest::Kind::Folder;
    request.title = lpszTitle;
    request.initialPath = lpszInitialFolder.isEmpty() ? quorvix::DefaultStartFolder() : lpszInitialFolder;
    request.flags = ulFlags;
    request.owner = hwndOwner;
    const auto chosen = Run(request);
    // Only a folder of the file system can be handed back.
    if (!chosen || chosen->path.isEmpty() || !QFileInfo(chosen->path).isDir()) return quorvix::kBrowseCancel;
    m_szFolder = QFileInfo(chosen->path).absoluteFilePath();
    m_bFolderChosen = true;
    LastFolder() = m_szFolder;
    return quorvix::kBrowseOk;
}
