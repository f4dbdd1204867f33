// The signature with its text lines and time stamp, and the signature slots
// of a signing process, shown one after the other.
#include "SigningCommands.h"

#include "BrowseDialog.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "ProgramFolder.h"
#include "QuorvixDocument.h"
#include "SignatureConfig.h"
#include "SignaturePreview.h"
#include "SigningProcess.h"
#include "TimeStamp.h"
#include "TimeStampTexts.h"
#include "ToolController.h"
#include "ViewSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <string_view>
#include <utility>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kConfigFilter = "XML Configuration files (*.xml)\0*.xml\0All Files (*.*)\0*.*\0\0"sv;
const QString kConfigName = QStringLiteral("signatures.xml");

const QString kConfigMissing = QStringLiteral("SP1");
const QString kProcessUnderWay = QStringLiteral("SP2");
const QString kConfigUnreadable = QStringLiteral("SP3");

// "signatures.xml" in the program folder; written on systems that ignore
// case, it may be there as "Signatures.xml" or any other way. Empty when
// there is none.
QString FindSignaturesXml()
{
    const QDir folder(win::ProgramFolder());
    const QString exact = folder.filePath(kConfigName);
    if (QFileInfo::exists(exact)) return exact;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (name.compare(kConfigName, Qt::CaseInsensitive) == 0) return folder.filePath(name);
    return QString();
}

// Pause between two signatures of a signing process.
constexpr int kNextSlotDelayMs = 1500;

}  // namespace

CSigningCommands::CSigningCommands(const ConcernParts& parts) : CConcernTarget(parts)
{
    SetCommandMap<CSigningCommands>(this, CommandMap());
    m_pNextSlot = new QTimer(&Window());
    m_pNextSlot->setObjectName(QLatin1String(kNextSlotTimerName));
    m_pNextSlot->setSingleShot(true);
    QObject::connect(m_pNextSlot, &QTimer::timeout, m_pNextSlot, [this] { PlaceSignatureSlot(); });
}

CSigningCommands::~CSigningCommands()
{
    delete m_pNextSlot;
}

std::span<const CmdMapEntry<CSigningCommands>> CSigningCommands::CommandMap()
{
    static const CmdMapEntry<CSigningCommands> kMap[] = {
        ON_COMMAND(ID_LOAD_SIGNATURE_CONFIG, &CSigningCommands::OnLoadSignatureConfiguration),
        ON_UPDATE_COMMAND_UI<CSigningCommands>(ID_LOAD_SIGNATURE_CONFIG, &CSigningCommands::OnUpdateDocumentCommand),
        ON_COMMAND(ID_SIGN_NOW, &CSigningCommands::OnSignNow),
    };
    return kMap;
}

quorvix::TimeStampLines CSigningCommands::MakeTimeStampLines()
{
    const quorvix::TimeStampIdentity identity{Settings().m_bInsertIdentificator, Settings().m_strSignatureID};
    if (!Settings().m_bUseSntp) return quorvix::LocalClockLines(quorvix::SigningTime(), identity);
    if (!m_pTimeStamp) m_pTimeStamp = std::make_unique<quorvix::CTimeStamp>();
    quorvix::TimeStampRequest request;
    request.m_strTimeServer = Settings().m_strTimeServer;
    request.m_identity = identity;
    request.m_nPort = quorvix::TimeServerPort();
    return m_pTimeStamp->Take(&Window(), request);
}

quorvix::SignatureSigning CSigningCommands::Signing()
{
    quorvix::SignatureSigning signing;
    signing.m_strKeyFile = KeyFilePath();
    quorvix::SignatureLineSettings& lines = signing.m_lines;
    lines.m_bInsertTimeStamp = Settings().m_bInsertTimeStamp;
    lines.m_bInsertIdentificator = Settings().m_bInsertIdentificator;
    lines.m_bInsertText = Settings().m_bInsertText;
    lines.m_strSignatureID = Settings().m_strSignatureID;
    lines.m_strSignatureText = Settings().m_strSignatureText;
    lines.m_strSignFontFace = Settings().m_signFont.face;
    lines.m_nSignFontSize = Settings().m_signFont.points;
    lines.m_bSignFontBold = Settings().m_signFont.bold;
    lines.m_bSignFontItalic = Settings().m_signFont.italic;
    lines.m_crSignColor = Settings().m_signFont.color;
    // The time stamp is taken only once the document has taken the
    // signature; the view may be gone by the time a stray edit runs.
    signing.m_stamp = [this, alive = Alive()](quorvix::SignatureRequest& stamped) {
        if (alive.expired()) return;
        const quorvix::TimeStampLines lines = MakeTimeStampLines();
        stamped.m_strSigningHeader = lines.m_strSigningHeader;
        stamped.m_strTimeStampLine = lines.m_strTimeStampLine;
    };
    signing.m_warn = [this, alive = Alive()](const QString& text) {
        if (!alive.expired()) Box(text, win::MB_OK | win::MB_ICONWARNING);
    };
    signing.m_textOf = [this, alive = Alive()](const QString& key) {
        return alive.expired() ? quorvix::BuiltInMessage(key) : Text(key);
    };
    return signing;
}

void CSigningCommands::OnSignatureWritten()
{
    // A signature that did not go in changes nothing: the process stays on
    // its slot and the window keeps the strokes, so the user can try again.
    if (Process().Next()) m_pNextSlot->start(kNextSlotDelayMs);
    quorvix::PauseSigning(100);
}

void CSigningCommands::PlaceSignatureSlot()
{
    if (!Process().Current()) return;
    View().OnCmdMsg(ID_TOOL_SIGNATURE);
    // Settling the tool windows may have signed the pending place already;
    // the copy stays as it is whatever the questions below change.
    const quorvix::SignatureSlot* pending = Process().Current();
    if (!Tools().Signature() || !pending) return;
    const quorvix::SignatureSlot slot = *pending;
    const int overlayPage = Tools().OverlayPage();
    Tools().SetOverlayPage(slot.Page - 1);
    if (!Process().IsCurrentPageIn(Pages().PageCount())) {
        Message(QStringLiteral("VD17"), win::MB_OK | win::MB_ICONWARNING);
        Process().Drop();
        return;
    }
    // Ink still over the page (the user kept it at the Signature tool's
    // question) belongs to this page: it is offered as any page move offers
    // it, and a refused or failed apply keeps ink, page and slot for another try.
    if (!Pages().MoveToPage(slot.Page - 1)) {
        Tools().SetOverlayPage(overlayPage);
        return;
    }
    using quorvix::SaturatingAdd;
    // The slot's numbers come from a file: a wild one puts the window off
    // the page, it must not wrap round onto it.
    const quorvix::MmRect rc{slot.LeftMargin, slot.TopMargin, SaturatingAdd(slot.LeftMargin, slot.Width),
                             SaturatingAdd(slot.TopMargin, slot.Height)};
    Tools().SetRect(ToolWindow::Signature, rc);
    // The user signs where the window shows: the whole of it, its marks
    // included, is brought into sight, wherever on the page the slot lies.
    Pages().ScrollIntoSight(rc);
}

bool CSigningCommands::ReadSignatureConfiguration(const QString& path)
{
    std::optional<std::vector<quorvix::SignatureSlot>> read =
        quorvix::LoadSignatureConfig(QFile::encodeName(path).toStdString());
    // A file that is there and cannot be read (no access, a folder by that
    // name) is told like one without valid slots: silence would leave the
    // user waiting for a signature window that never comes.
    if (!read) {
        Box(quorvix::FillIn(Text(kConfigUnreadable), QDir::toNativeSeparators(path)), win::MB_OK | win::MB_ICONWARNING);
        return false;
    }
    Process().Begin(std::move(*read));
    return true;
}

void CSigningCommands::OnLoadSignatureConfiguration()
{
    CBrowseDialog dlg(true, "xml", nullptr, quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kConfigFilter,
                      &Window());
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    if (!ReadSignatureConfiguration(dlg.GetPathName())) return;
    if (!Process().Current()) {
        Message(QStringLiteral("VD16"), win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    PlaceSignatureSlot();
}

void CSigningCommands::OnSignNow()
{
    using SignNowStep = quorvix::CSigningProcess::SignNowStep;
    switch (Process().WhatSignNowDoes()) {
        case SignNowStep::AskHowToGoOn: {
            const int answer = Message(kProcessUnderWay, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
            if (answer == win::IDNO) {
                // From the beginning, on the document as it was opened.
                Process().StartAgain();
                if (Document().UndoToOldest()) Pages().RedisplayHistory();
            } else if (answer != win::IDYES) {
                // Cancel, or the box closed some other way: the process ends.
                Process().Drop();
                return;
            }
            break;
        }
        case SignNowStep::ShowPending:
            break;
        case SignNowStep::ReadConfiguration: {
            const QString path = FindSignaturesXml();
            if (path.isEmpty()) {
                Message(kConfigMissing, win::MB_OK | win::MB_ICONINFORMATION);
                OnLoadSignatureConfiguration();
                return;
            }
            if (!ReadSignatureConfiguration(path)) return;
            if (!Process().Current()) {
                Message(QStringLiteral("VD16"), win::MB_OK | win::MB_ICONWARNING);
                return;
            }
            break;
        }
    }
    PlaceSignatureSlot();
}
