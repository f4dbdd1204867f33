// The signing process: the places to sign come from a configuration file,
// either one the user picks or "signatures.xml" beside the program, and the
// signature window is shown over each in turn (the next one after every
// accepted signature, ChildViewSigning.cpp).
#include "ChildView.h"

#include "BrowseDialog.h"
#include "MessageBox.h"
#include "Modal.h"
#include "ProgramFolder.h"
#include "SignatureConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kConfigFilter = "XML Configuration files (*.xml)\0*.xml\0All Files (*.*)\0*.*\0\0"sv;
const QString kConfigName = QStringLiteral("signatures.xml");

const QString kConfigMissing = QStringLiteral("SP1");
const QString kProcessUnderWay = QStringLiteral("SP2");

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

}  // namespace

bool CChildView::ReadSignatureConfiguration(const QString& path)
{
    std::optional<std::vector<quorvix::SignatureSlot>> read =
        quorvix::LoadSignatureConfig(QFile::encodeName(path).toStdString());
    if (!read) return false;
    m_signingProcess.Begin(std::move(*read));
    return true;
}

void CChildView::OnLoadSignatureConfiguration()
{
    CBrowseDialog dlg(true, "xml", nullptr, quorvix::OFN_PATHMUSTEXIST | quorvix::OFN_FILEMUSTEXIST, kConfigFilter,
                      this);
    if (dlg.DoModal() != quorvix::kBrowseOk) return;
    if (!ReadSignatureConfiguration(dlg.GetPathName())) return;
    if (!m_signingProcess.Current()) {
        quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD16")), win::MB_OK | win::MB_ICONWARNING);
        return;
    }
    PlaceSignatureSlot();
}

void CChildView::OnSignNow()
{
    using SignNowStep = quorvix::CSigningProcess::SignNowStep;
    switch (m_signingProcess.WhatSignNowDoes()) {
        case SignNowStep::AskHowToGoOn: {
            const int answer = quorvix::QuorvixMessageBox(this, GetLangString(kProcessUnderWay),
                                                          win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
            if (answer == win::IDNO) {
                // From the beginning, on the document as it was opened.
                m_signingProcess.StartAgain();
                if (m_document.UndoToOldest()) Redisplay();
            } else if (answer != win::IDYES) {
                // Cancel, or the box closed some other way: the process ends.
                m_signingProcess.Drop();
                return;
            }
            break;
        }
        case SignNowStep::ShowPending:
            break;
        case SignNowStep::ReadConfiguration: {
            const QString path = FindSignaturesXml();
            if (path.isEmpty()) {
                quorvix::QuorvixMessageBox(this, GetLangString(kConfigMissing), win::MB_OK | win::MB_ICONINFORMATION);
                OnLoadSignatureConfiguration();
                return;
            }
            if (!ReadSignatureConfiguration(path)) return;
            if (!m_signingProcess.Current()) {
                quorvix::QuorvixMessageBox(this, GetLangString(QStringLiteral("VD16")),
                                           win::MB_OK | win::MB_ICONWARNING);
                return;
            }
            break;
        }
    }
    PlaceSignatureSlot();
}
