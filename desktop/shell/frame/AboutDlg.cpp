/*
 * Builds the about box: a banner, the program icon, the product name in bold, a version line and a
 * link to the documentation beside the program, above OK and Cancel. The constructor lays it out
 * with the built-in texts. On the first show, OnInitDialog sets the link's target and tool tip and
 * replaces the texts with those of the chosen language. A flag keeps later shows from doing it
 * again.
 */
#include "AboutDlg.h"

#include "CommandIds.h"
#include "IconResources.h"
#include "LanguageTexts.h"
#include "LinkLabel.h"
#include "ProgramFolder.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString Named(const char* key)
{
    return quorvix::BuiltInDialogText(QString::fromLatin1(key));
}

// The documentation the build lays beside the program.
QString DocumentationPath()
{
    // The file name is appended with no separator of its own.
    return win::ProgramFolder() + QStringLiteral("README.md");
}

}  // namespace

CAboutDlg::CAboutDlg(const quorvix::Language& language, QWidget* parent)
    : QDialog(parent),
      m_link(new CLinkLabel(this)),
      m_product(new QLabel(QStringLiteral("Quorvix"), this)),
      m_version(new QLabel(this)),
      m_language(language)
{
    setWindowTitle(Named("AD1"));
    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("283"));
    banner->setPixmap(quorvix::ReadPngPicture(QStringLiteral(":/png/%1.png").arg(IDB_ABOUT_BANNER)));
    auto* icon = new QLabel(this);
    // Wrapping the picture in a QIcon yields a pixmap no larger than 32 by 32, whatever the
    // picture's own size.
    icon->setPixmap(QIcon(quorvix::ReadPngPicture(QStringLiteral(":/icons/quorvix.png"))).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    m_product->setObjectName(QStringLiteral("271"));
    m_version->setObjectName(QStringLiteral("273"));
    m_link->setObjectName(QStringLiteral("1066"));

    // The name stands out; the version line keeps the box's own font.
    QFont productFont = font();
    productFont.setBold(true);
    // 1.3 times the box's point size: a 9 pt font becomes 11.7 pt.
    productFont.setPointSizeF(productFont.pointSizeF() * 1.3);
    m_product->setFont(productFont);

    auto* lines = new QVBoxLayout;
    lines->addWidget(m_product);
    lines->addWidget(m_version);
    lines->addSpacing(18);
    // Left-aligned, the link keeps its hinted width, so the clickable label does not stretch
    // across the row.
    lines->addWidget(m_link, 0, Qt::AlignLeft);
    lines->addStretch();
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(24, 14, 24, 14);
    middle->addWidget(icon);
    middle->addSpacing(16);
    middle->addLayout(lines, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QDialogButtonBox(this);
    // Built-in texts for now; OnInitDialog puts in the language's own.
    m_ok = buttons->addButton(Named("AD6"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(Named("AD7"), QDialogButtonBox::RejectRole);
    // Enter presses OK.
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 8, 12, 12);
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addLayout(middle, 1);
    layout->addWidget(line);
    layout->addLayout(bottom);
    setMinimumHeight(300);
}

void CAboutDlg::OnInitDialog()
{
    // showEvent calls this on every show, so only the first one fills in the link and texts.
    if (m_bInitialised) return;
    m_bInitialised = true;

    const QString path = DocumentationPath();
    m_link->SetURL(QUrl::fromLocalFile(path));
    m_link->SetToolTipText(QDir::toNativeSeparators(path));

    auto text = [this](const char* key) { return m_language.Dialog(QString::fromLatin1(key)); };
    setWindowTitle(text("AD1"));
    // The language's label, one space, then the version the build was given.
    m_version->setText(text("AD2") + QLatin1Char(' ') + QStringLiteral(QUORVIX_VERSION));
    m_link->SetLink(text("AD3"));
    m_ok->setText(text("AD6"));
    m_cancel->setText(text("AD7"));
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    // The texts and link are in place before the base show, so the first paint already shows them.
    OnInitDialog();
    QDialog::showEvent(event);
}
