/*
 * Builds the four settings pages, and every page follows the same order. Its constructor makes the
 * controls, names each one by its decimal id, lays them out and sets the tab order. It then gives
 * the controls English texts from the page's key table and calls its OnInitDialog, which fills the
 * controls from the stored settings. LoadLanguageTexts later swaps in another language's texts
 * through the same table, found again by object name, and Store copies what the controls show into
 * a ViewSettings. CFontPage adds the font group, keeps the font text and its parsed LogFont, and
 * paints a sample of that font in the swatch colour.
 */
#include "SettingsPages.h"

#include "ColorLabel.h"
#include "ExFontDialog.h"
#include "LanguageTexts.h"
#include "Modal.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include <span>

namespace {

// The longest text an edit of a page takes (its buffer holds one more).
constexpr int kMaxEditLength = 259;

// A control of a page and the "Dialogs" key of its text.
struct ControlText {
    // A key may name more than one control: in the Draw table, PT2 labels both 1029, the pen
    // colour label, and 1030, the font colour label.
    const char* key;
    int id;
};

constexpr ControlText kDrawTexts[] = {{"PT1", 1028}, {"PT2", 1029}, {"PT2", 1030}, {"PT3", 1031},
                                      {"PT4", 1032}, {"PT5", 1021}, {"PT6", 1008}};
constexpr ControlText kPictureTexts[] = {{"PP1", 1023}, {"PP2", 1018}, {"PP3", 1033}};
constexpr ControlText kSignatureTexts[] = {{"PS1", 1033}, {"PS2", 1010}, {"PS3", 1013}, {"PS4", 1012},
                                           {"PS5", 1032}, {"PS6", 1029}, {"PS7", 1021}};
constexpr ControlText kTimeStampTexts[] = {{"PN1", 1016}, {"PN2", 1034}};

// The object name is the id in decimal, which is how SetControlTexts and the constructors'
// findChild calls find the widget again; returning the widget lets it be made inside an
// initializer.
template <class W>
W* Named(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// Gives each control of the table its text in the language; English, and
// every key a language file lacks, keep the built-in text.
void SetControlTexts(QWidget& page, const quorvix::Language& language, std::span<const ControlText> table)
{
    for (const ControlText& row : table) {
        // Searches the page's children recursively, so controls inside group boxes are found; an
        // id with no widget on this page is skipped.
        QWidget* control = page.findChild<QWidget*>(QString::number(row.id));
        if (!control) continue;
        const QString text = language.Dialog(QString::fromLatin1(row.key));
        // Only group boxes, buttons and labels take a text; any other widget with a listed id is
        // left as it is.
        if (auto* group = qobject_cast<QGroupBox*>(control))
            group->setTitle(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(text);
    }
}

CColorLabel* Swatch(QWidget* parent, int id)
{
    auto* swatch = Named(new CColorLabel(parent), id);
    swatch->setFixedSize(48, 22);
    // Reached with Tab as every other control of a page; Space or Enter
    // opens the chooser as a click does.
    swatch->setFocusPolicy(Qt::StrongFocus);
    // A starting colour, kept only until the page's OnInitDialog sets the stored one.
    swatch->SetColor(0);
    return swatch;
}

QLineEdit* Edit(QWidget* parent, int id)
{
    auto* edit = Named(new QLineEdit(parent), id);
    edit->setMaxLength(kMaxEditLength);
    return edit;
}

// The colour dialog with the swatch's colour chosen; OK gives the swatch the
// new colour.
bool ChooseColor(QWidget* parent, CColorLabel& swatch)
{
    QColorDialog dialog(quorvix::ColorFromColorRef(swatch.GetColor()), parent);
    // On Cancel the swatch keeps its colour and the caller gets false, so it skips the repaint.
    if (quorvix::RunModal(dialog) != QDialog::Accepted) return false;
    // Falls back to the colour current in the dialog when no selected colour is valid.
    const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    swatch.SetColor(quorvix::ColorRefFromColor(chosen));
    return true;
}

QLabel* Label(QWidget* parent, int id)
{
    return Named(new QLabel(parent), id);
}

}  // namespace

// --- Pages with a font ---

CFontPage::CFontPage(int nTemplateId, QWidget* parent) : CTabPageDlg(nTemplateId, parent) {}

// Keeps the swatch and the sample frame for paintEvent and OnSelectFont, so a page must call this
// in its constructor before it is painted. In the grid, the stretching column 2 pushes Select Font
// to the right of the swatch, and the sample spans all four columns of row 1.
QGroupBox* CFontPage::FontGroup(int colorLabelId, CColorLabel* swatch)
{
    m_swatch = swatch;
    auto* font = Named(new QGroupBox(this), 1032);
    auto* layout = new QGridLayout(font);
    layout->addWidget(Label(font, colorLabelId), 0, 0);
    layout->addWidget(swatch, 0, 1);
    layout->setColumnStretch(2, 1);
    auto* select = Named(new QPushButton(font), 1021);
    layout->addWidget(select, 0, 3);
    m_sample = Named(new QGroupBox(font), 1025);
    m_sample->setMinimumHeight(56);
    layout->addWidget(m_sample, 1, 0, 1, 4);
    connect(select, &QPushButton::clicked, this, &CFontPage::OnSelectFont);
    return font;
}

// The text is kept as it came, and Store writes it back unchanged unless OnSelectFont replaces it;
// the LogFont is what the sample and the chooser use.
void CFontPage::SetFontSpec(const QString& spec, const quorvix::LogFont& pageDefault)
{
    m_strFont = spec;
    m_lf = quorvix::ReadLogFont(spec, pageDefault);
}

void CFontPage::OnSelectFont()
{
    // The chooser starts from the page's font and the swatch colour; only the font is taken back,
    // and the swatch keeps its colour.
    CExFontDialog dialog(&m_lf, this);
    dialog.SetColor(m_swatch->GetColor());
    if (quorvix::RunModal(dialog) != QDialog::Accepted) return;
    m_lf = dialog.GetLogFont();
    m_strFont = quorvix::FormatFontSpec(m_lf);
    update();
}

void CFontPage::paintEvent(QPaintEvent*)
{
    // One line centred in the sample frame, on the colour of button faces.
    QPainter painter(this);
    // The frame's top-left is mapped into page coordinates, so the text painted on the page lands
    // over the frame, and the clip keeps a long sample inside it.
    const QRect area(m_sample->mapTo(this, QPoint(0, 0)), m_sample->size());
    painter.fillRect(area, palette().color(QPalette::Button));
    painter.setClipRect(area);
    painter.setFont(quorvix::FontFromLogFont(m_lf));
    painter.setPen(quorvix::ColorFromColorRef(m_swatch->GetColor()));
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, SampleText());
}

// --- Draw ---

CDrawPage::CDrawPage(QWidget* parent)
    : CFontPage(IDD_PAGE_DRAW, parent),
      m_strSample(quorvix::BuiltInDialogText(QStringLiteral("PT7"))),
      m_saveInkAuto(Named(new QCheckBox(this), 1008)),
      m_fontColor(Swatch(this, 409)),
      m_penColor(Swatch(this, 408)),
      m_penWidth(Named(new QComboBox(this), 404))
{
    auto* pen = Named(new QGroupBox(this), 1028);
    auto* penLayout = new QHBoxLayout(pen);
    penLayout->addWidget(Label(pen, 1029));
    penLayout->addWidget(m_penColor);
    penLayout->addSpacing(16);
    penLayout->addWidget(Label(pen, 1031));
    penLayout->addWidget(m_penWidth);
    penLayout->addStretch();

    QGroupBox* font = FontGroup(1030, m_fontColor);
    // Select Font comes from FontGroup and is found by its name, so it can take its place in the
    // tab order.
    auto* select = font->findChild<QPushButton*>(QStringLiteral("1021"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pen);
    layout->addWidget(font);
    layout->addWidget(m_saveInkAuto);
    layout->addStretch();

    // The keyboard walks the page as it reads, top to bottom.
    setTabOrder(m_penColor, m_penWidth);
    setTabOrder(m_penWidth, m_fontColor);
    setTabOrder(m_fontColor, select);
    setTabOrder(select, m_saveInkAuto);
    // The page starts with the English texts; the dialog's LoadLanguageTexts replaces them later.
    SetControlTexts(*this, quorvix::Language(quorvix::kEnglish), kDrawTexts);
    connect(m_penColor, &CColorLabel::clicked, this, &CDrawPage::OnPenColor);
    connect(m_fontColor, &CColorLabel::clicked, this, &CDrawPage::OnFontColor);
    // Runs last, once every control it fills exists.
    OnInitDialog();
}

void CDrawPage::OnInitDialog()
{
    // Item i shows width i + 1. Index 1, width 2, is the choice when the stored width is outside 1
    // to 9; a stored 5 selects index 4.
    for (int width = 1; width <= 9; ++width) m_penWidth->addItem(QString::number(width));
    m_penWidth->setCurrentIndex(1);

    // Each page reads the whole store for itself and takes only its own fields from it.
    const quorvix::ViewSettings stored = quorvix::ReadViewSettings(quorvix::ViewSettings());
    m_penColor->SetColor(stored.m_crPenColor);
    m_fontColor->SetColor(stored.m_font.color);
    m_saveInkAuto->setChecked(stored.m_bSaveInkAuto);
    if (stored.m_nPenWidth >= 1 && stored.m_nPenWidth <= 9) m_penWidth->setCurrentIndex(stored.m_nPenWidth - 1);
    // The default the font text is read over; the signature page's default differs only in its
    // height value.
    SetFontSpec(stored.m_font.spec, quorvix::LogFont{QStringLiteral("Arial"), -13, 400, 0});
}

void CDrawPage::LoadLanguageTexts(const quorvix::Language& language)
{
    SetControlTexts(*this, language, kDrawTexts);
    // The sample frame is repainted with the new word.
    m_strSample = language.Dialog(QStringLiteral("PT7"));
    update();
}

void CDrawPage::Store(quorvix::ViewSettings& settings) const
{
    settings.m_crPenColor = m_penColor->GetColor();
    // Index back to width: index 4 stores 5. With nine items, the index is never -1 here.
    settings.m_nPenWidth = m_penWidth->currentIndex() + 1;
    settings.m_font.color = m_fontColor->GetColor();
    settings.m_font.spec = FontSpecText();
    settings.m_bSaveInkAuto = m_saveInkAuto->isChecked();
}

void CDrawPage::OnPenColor()
{
    if (ChooseColor(this, *m_penColor)) update();
}

void CDrawPage::OnFontColor()
{
    if (ChooseColor(this, *m_fontColor)) update();
}

QString CDrawPage::SampleText() const
{
    return m_strSample;
}

// --- Picture ---

CPicturePage::CPicturePage(QWidget* parent)
    : CTabPageDlg(IDD_PAGE_PICTURE, parent),
      m_sizeMethod(Named(new QComboBox(this), 1019)),
      m_keepRatio(Named(new QCheckBox(this), 1023)),
      m_fitPicture(Named(new QCheckBox(this), 1018))
{
    auto* method = Named(new QGroupBox(this), 1033);
    auto* methodLayout = new QVBoxLayout(method);
    methodLayout->addWidget(m_sizeMethod);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fitPicture);
    layout->addWidget(m_keepRatio);
    layout->addWidget(method);
    layout->addStretch();

    setTabOrder(m_fitPicture, m_keepRatio);
    setTabOrder(m_keepRatio, m_sizeMethod);
    SetControlTexts(*this, quorvix::Language(quorvix::kEnglish), kPictureTexts);
    OnInitDialog();
}

void CPicturePage::OnInitDialog()
{
    // The first size method is the choice when the stored one is not in the list.
    for (const QString& method : quorvix::kSizeMethods) m_sizeMethod->addItem(method);
    m_sizeMethod->setCurrentIndex(0);

    const quorvix::ViewSettings stored = quorvix::ReadViewSettings(quorvix::ViewSettings());
    m_fitPicture->setChecked(stored.m_bFitPicture);
    m_keepRatio->setChecked(stored.m_bKeepRatio);
    // A fixed-string match is blind to case.
    const int entry = m_sizeMethod->findText(stored.m_strSizeMethod, Qt::MatchFixedString);
    if (entry >= 0) m_sizeMethod->setCurrentIndex(entry);
}

void CPicturePage::LoadLanguageTexts(const quorvix::Language& language)
{
    SetControlTexts(*this, language, kPictureTexts);
}

void CPicturePage::Store(quorvix::ViewSettings& settings) const
{
    settings.m_bFitPicture = m_fitPicture->isChecked();
    settings.m_bKeepRatio = m_keepRatio->isChecked();
    // An index of -1, possible only when the list is empty, stores an empty method.
    settings.m_strSizeMethod = m_sizeMethod->currentIndex() >= 0 ? m_sizeMethod->currentText() : QString();
}

// --- Signature ---

CSignaturePage::CSignaturePage(QWidget* parent)
    : CFontPage(IDD_PAGE_SIGNATURE, parent),
      m_signatureId(Edit(this, 1014)),
      m_insertIdentificator(Named(new QCheckBox(this), 1013)),
      m_signColor(Swatch(this, 409)),
      m_signatureText(Edit(this, 1011)),
      m_insertText(Named(new QCheckBox(this), 1012)),
      m_insertTimeStamp(Named(new QCheckBox(this), 1010))
{
    // Each line edit follows the check box that turns its line on.
    auto* options = Named(new QGroupBox(this), 1033);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_insertTimeStamp);
    optionsLayout->addWidget(m_insertIdentificator);
    optionsLayout->addWidget(m_signatureId);
    optionsLayout->addWidget(m_insertText);
    optionsLayout->addWidget(m_signatureText);

    QGroupBox* font = FontGroup(1029, m_signColor);
    auto* select = font->findChild<QPushButton*>(QStringLiteral("1021"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(font);
    layout->addStretch();

    setTabOrder(m_insertTimeStamp, m_insertIdentificator);
    setTabOrder(m_insertIdentificator, m_signatureId);
    setTabOrder(m_signatureId, m_insertText);
    setTabOrder(m_insertText, m_signatureText);
    setTabOrder(m_signatureText, m_signColor);
    // Select Font ends the order, after the colour swatch.
    setTabOrder(m_signColor, select);
    SetControlTexts(*this, quorvix::Language(quorvix::kEnglish), kSignatureTexts);
    connect(m_signColor, &CColorLabel::clicked, this, &CSignaturePage::OnSignColor);
    OnInitDialog();
}

void CSignaturePage::OnInitDialog()
{
    const quorvix::ViewSettings stored = quorvix::ReadViewSettings(quorvix::ViewSettings());
    m_signColor->SetColor(stored.m_signFont.color);
    m_insertTimeStamp->setChecked(stored.m_bInsertTimeStamp);
    m_insertIdentificator->setChecked(stored.m_bInsertIdentificator);
    m_insertText->setChecked(stored.m_bInsertText);
    m_signatureText->setText(stored.m_strSignatureText);
    m_signatureId->setText(stored.m_strSignatureID);
    // The default the font text is read over when the text leaves parts of the font out.
    SetFontSpec(stored.m_signFont.spec, quorvix::LogFont{QStringLiteral("Arial"), -11, 400, 0});
}

void CSignaturePage::LoadLanguageTexts(const quorvix::Language& language)
{
    SetControlTexts(*this, language, kSignatureTexts);
}

void CSignaturePage::Store(quorvix::ViewSettings& settings) const
{
    settings.m_signFont.color = m_signColor->GetColor();
    settings.m_signFont.spec = FontSpecText();
    settings.m_bInsertIdentificator = m_insertIdentificator->isChecked();
    settings.m_bInsertTimeStamp = m_insertTimeStamp->isChecked();
    settings.m_bInsertText = m_insertText->isChecked();
    settings.m_strSignatureText = m_signatureText->text();
    settings.m_strSignatureID = m_signatureId->text();
}

void CSignaturePage::OnSignColor()
{
    if (ChooseColor(this, *m_signColor)) update();
}

QString CSignaturePage::SampleText() const
{
    // Hours in 24-hour form, for example 14:05:09.
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// --- TimeStamp ---

CTimeStampPage::CTimeStampPage(QWidget* parent)
    : CTabPageDlg(IDD_PAGE_TIMESTAMP, parent),
      m_useSntp(Named(new QCheckBox(this), 1016)),
      m_sntpAddress(Edit(this, 1015))
{
    // No setTabOrder calls here: the tab order is that of creation, the check box before the
    // address.
    auto* server = Named(new QGroupBox(this), 1034);
    auto* serverLayout = new QVBoxLayout(server);
    serverLayout->addWidget(m_sntpAddress);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_useSntp);
    layout->addWidget(server);
    layout->addStretch();

    SetControlTexts(*this, quorvix::Language(quorvix::kEnglish), kTimeStampTexts);
    OnInitDialog();
}

void CTimeStampPage::OnInitDialog()
{
    const quorvix::ViewSettings stored = quorvix::ReadViewSettings(quorvix::ViewSettings());
    m_useSntp->setChecked(stored.m_bUseSntp);
    m_sntpAddress->setText(stored.m_strTimeServer);
}

void CTimeStampPage::LoadLanguageTexts(const quorvix::Language& language)
{
    SetControlTexts(*this, language, kTimeStampTexts);
}

void CTimeStampPage::Store(quorvix::ViewSettings& settings) const
{
    // The address is stored as typed, even when the check box is off.
    settings.m_bUseSntp = m_useSntp->isChecked();
    settings.m_strTimeServer = m_sntpAddress->text();
}
