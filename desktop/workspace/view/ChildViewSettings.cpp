// The settings the document commands use, read at start and after Settings.
#include "ChildView.h"

#include "Modal.h"
#include "ViewSeams.h"

#include <QDialog>

void CChildView::LoadSettings()
{
    m_settings = quorvix::ReadViewSettings(m_settings);
}

void CChildView::OnSettings()
{
    std::unique_ptr<QDialog> dialog = quorvix::Seam<quorvix::ISettingsDialogFactory>::Get().Create(this);
    if (!dialog || quorvix::RunModal(*dialog) != QDialog::Accepted) return;
    // The view reads them, then hands them to the tool windows.
    LoadSettings();
    m_tools.ReloadSettings();
}
