/*
 * Builds the settings dialog in two stages. The constructor makes only the tab control and the OK
 * and Cancel buttons, with built-in texts. The first show makes the four pages, puts the
 * language's texts on everything and adds the tabs. On OK each page fills its part of one
 * ViewSettings, which is written to the store in one call; a failed write is reported, but the
 * dialog still closes.
 */
#include "SettingsDlg.h"

#include "CommandIds.h"
#include "LanguageTexts.h"
#include "MessageBox.h"
#include "Modal.h"
#include "PageTabCtrl.h"
#include "SettingsPages.h"
#include "ShellResources.h"
#include "ViewSettings.h"

#include <QDialogButtonBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The tab images: one strip of 16 x 16 images in tab order.
constexpr int kTabImageSide = 16;
// The least room of the tabs and their pages, whatever the texts.
constexpr QSize kLeastTabArea(400, 380);

QList<QIcon> TabImages()
{
    quorvix::InitShellResources();
    QList<QIcon> images;
    const QPixmap strip(QStringLiteral(":/png/%1.png").arg(IDB_SETTINGS_TABS));
    // Cuts the strip into whole 16-wide squares: a 64-wide strip gives four images at x = 0, 16,
    // 32 and 48. A trailing part narrower than 16, or a strip that failed to load, adds none.
    for (int x = 0; x + kTabImageSide <= strip.width(); x += kTabImageSide)
        images.append(QIcon(strip.copy(x, 0, kTabImageSide, kTabImageSide)));
    return images;
}

}  // namespace

CSettingsDlg::CSettingsDlg(const quorvix::Language& language, QWidget* parent)
    : QDialog(parent), m_tabCtrl(new CPageTabCtrl(this)), m_language(language)
{
    setWindowTitle(quorvix::BuiltInDialogText(QStringLiteral("SD1")));
    m_tabCtrl->setObjectName(QStringLiteral("1009"));
    m_tabCtrl->setMinimumSize(kLeastTabArea);
    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(quorvix::BuiltInDialogText(QStringLiteral("SD6")), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(quorvix::BuiltInDialogText(QStringLiteral("SD7")), QDialogButtonBox::RejectRole);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabCtrl, 1);
    layout->addWidget(buttons);
}

void CSettingsDlg::OnInitDialog()
{
    // The pages and tabs are made once; later shows reuse them.
    if (m_bInitialised) return;
    m_bInitialised = true;

    // Each page reads the stored settings in its own constructor, so the pages show the store as
    // it is at the first show.
    m_drawPage = new CDrawPage(this);
    m_signaturePage = new CSignaturePage(this);
    m_picturePage = new CPicturePage(this);
    m_timeStampPage = new CTimeStampPage(this);

    auto text = [this](const char* key) { return m_language.Dialog(QString::fromLatin1(key)); };
    setWindowTitle(text("SD1"));
    m_ok->setText(text("SD6"));
    m_cancel->setText(text("SD7"));
    m_drawPage->LoadLanguageTexts(m_language);
    m_signaturePage->LoadLanguageTexts(m_language);
    m_picturePage->LoadLanguageTexts(m_language);
    m_timeStampPage->LoadLanguageTexts(m_language);

    // The page value is the tab's position, which is also its image.
    m_tabCtrl->SetImageList(TabImages());
    m_tabCtrl->AddPage(text("SD2"), 0, m_drawPage);
    m_tabCtrl->AddPage(text("SD3"), 1, m_signaturePage);
    m_tabCtrl->AddPage(text("SD4"), 2, m_picturePage);
    m_tabCtrl->AddPage(text("SD5"), 3, m_timeStampPage);
    // A language's longer texts widen the dialog rather than being cut.
    m_tabCtrl->setMinimumSize(m_tabCtrl->minimumSizeHint().expandedTo(kLeastTabArea));
}

void CSettingsDlg::showEvent(QShowEvent* event)
{
    // Runs before the base handler, so the pages and tabs exist before the dialog first appears.
    OnInitDialog();
    QDialog::showEvent(event);
}

void CSettingsDlg::accept()
{
    // Before a first show there are no pages, so nothing is written and the dialog just closes.
    if (m_bInitialised) {
        quorvix::ViewSettings settings;
        m_drawPage->Store(settings);
        m_signaturePage->Store(settings);
        m_picturePage->Store(settings);
        m_timeStampPage->Store(settings);
        // Saying nothing here would let the settings vanish at the next start.
        if (!quorvix::WriteViewSettings(settings))
            quorvix::QuorvixMessageBox(this, m_language.Message(QStringLiteral("FR2")),
                                       win::MB_OK | win::MB_ICONWARNING);
    }
    QDialog::accept();
}
