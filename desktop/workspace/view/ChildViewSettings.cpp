// The settings the document commands use, read at start and after Settings.
#include "ChildView.h"

#include "DrawPreview.h"
#include "Modal.h"
#include "PicturePreview.h"
#include "SettingsStore.h"
#include "TextPreview.h"
#include "TimeServer.h"

#include <QDialog>

using quorvix::CSettingsStore;

namespace {


CChildView::SettingsDialogFactory& SettingsDialogFactoryRef()
{
    static CChildView::SettingsDialogFactory factory;
    return factory;
}

}  // namespace

void CChildView::SetSettingsDialogFactory(SettingsDialogFactory factory)
{
    SettingsDialogFactoryRef() = std::move(factory);
}

void CChildView::LoadSettings()
{
    m_crFontColor = 0;
    m_crSignColor = 0xFF0000;
    m_bFontBold = m_bFontItalic = m_bSignFontBold = m_bSignFontItalic = false;
    m_bInsertText = false;
    m_bInsertTimeStamp = true;
    m_bInsertIdentificator = false;
    m_bSaveInkAuto = false;
    m_bUseSntp = true;
    m_nFontSize = 10;
    m_nSignFontSize = 9;
    m_strTimeServer = quorvix::kDefaultSntpAddress;

    const QString fontSpec = CSettingsStore::ReadString(QStringLiteral("Font"), QStringLiteral("Arial,-13,400,0"));
    const QString signFontSpec =
        CSettingsStore::ReadString(QStringLiteral("SignFont"), QStringLiteral("Arial,-10,400,0"));
    m_strSignatureText = CSettingsStore::ReadString(QStringLiteral("SignatureText"), m_strSignatureText);
    m_strSignatureID = CSettingsStore::ReadString(QStringLiteral("SignatureID"), m_strSignatureID);
    m_strTimeServer = CSettingsStore::ReadString(QStringLiteral("SntpAddress"), m_strTimeServer);
    m_crFontColor = static_cast<uint32_t>(CSettingsStore::ReadInt(QStringLiteral("FontColor"), 0));
    m_crSignColor = static_cast<uint32_t>(CSettingsStore::ReadInt(QStringLiteral("SignColor"), 0xFF0000));
    m_bSaveInkAuto = CSettingsStore::ReadInt(QStringLiteral("SaveInkAuto"), 0) != 0;
    m_bInsertText = CSettingsStore::ReadInt(QStringLiteral("InsertText"), 0) != 0;
    m_bInsertIdentificator = CSettingsStore::ReadInt(QStringLiteral("InsertIdentificator"), 0) != 0;
    m_bInsertTimeStamp = CSettingsStore::ReadInt(QStringLiteral("InsertTimeStamp"), 1) != 0;
    m_bUseSntp = CSettingsStore::ReadInt(QStringLiteral("UseSntp"), 1) != 0;

    quorvix::FontSpec font{m_strFontFace, m_nFontSize, m_bFontBold, m_bFontItalic};
    quorvix::ParseFontSpec(fontSpec, font);
    m_strFontFace = font.face;
    m_nFontSize = font.points;
    m_bFontBold = font.bold;
    m_bFontItalic = font.italic;

    quorvix::FontSpec signFont{m_strSignFontFace, m_nSignFontSize, m_bSignFontBold, m_bSignFontItalic};
    quorvix::ParseFontSpec(signFontSpec, signFont);
    m_strSignFontFace = signFont.face;
    m_nSignFontSize = signFont.points;
    m_bSignFontBold = signFont.bold;
    m_bSignFontItalic = signFont.italic;
}

void CChildView::OnSettings()
{
    const SettingsDialogFactory& factory = SettingsDialogFactoryRef();
    if (!factory) return;
    std::unique_ptr<QDialog> dialog = factory(this, m_strLanguage);
    if (!dialog || quorvix::RunModal(*dialog) != QDialog::Accepted) return;
    if (m_pInkOverlay) m_pInkOverlay->LoadPenSettings();
    if (m_pTextOverlay) m_pTextOverlay->LoadFontSettings();
    if (m_pPictureOverlay) m_pPictureOverlay->LoadSettings();
    LoadSettings();
}
