/*
 * Builds the four settings pages (drawing, picture, signature and time stamp) in code, giving each
 * control its numeric id as its object name so SetControlTexts can find it and label it from a key
 * table. Each page's OnInitDialog fills its controls from the stored ViewSettings, Store writes
 * them back into a settings object, and LoadLanguageTexts relabels them. The draw and signature
 * pages paint a font sample over an empty frame and repaint after a colour or font is chosen
 * through the modal seam.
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
    const char* key;
    // Matches the object name that Named gives the control, as a decimal string.
    int id;
};

// Ids 1029 and 1030, the labels beside the pen colour and font colour swatches, both take key PT2;
// 1021 is the font button and 1008 the m_saveInkAuto check box.
constexpr ControlText kDrawTexts[] = {{"PT1", 1028}, {"PT2", 1029}, {"PT2", 1030}, {"PT3", 1031},
                                      {"PT4", 1032}, {"PT5", 1021}, {"PT6", 1008}};
constexpr ControlText kPictureTexts[] = {{"PP1", 1023}, {"PP2", 1018}, {"PP3", 1033}};
// Here 1033 is the signature page's options group and 1032 its font group; ids repeat across
// pages, but each table is looked up only inside its own page.
constexpr ControlText kSignatureTexts[] = {{"PS1", 1033}, {"PS2", 1010}, {"PS3", 1013}, {"PS4", 1012},
                                           {"PS5", 1032}, {"PS6", 1029}, {"PS7", 1021}};
constexpr ControlText kTimeStampTexts[] = {{"PN1", 1016}, {"PN2", 1034}};

template <class W>
W* Named(W* widget, int id)
{
    // The id becomes the object name so that findChild can locate the control, and an id only
    // needs to be unique within one page.
    widget->setObjectName(QString::number(id));
    return widget;
}

// Gives each control of the table its text in the language; English, and
// every key a language file lacks, keep the built-in text.
void SetControlTexts(QWidget& page, const QString& language, std::span<const ControlText> table)
{
    // The language file path is worked out once for the whole table.
    const QString file = quorvix::LanguageFilePath(language);
    for (const ControlText& row : table) {
        QWidget* control = page.findChild<QWidget*>(QString::number(row.id));
        if (!control) continue;
        const QString text = quorvix::DialogText(language, file, QString::fromLatin1(row.key));
        // QGroupBox is tried first, and check boxes and push buttons both count as
        // QAbstractButton; a control of any other type keeps its text.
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
    // A fixed 48 by 22 pixel swatch, starting at colour value 0 until OnInitDialog gives it the
    // stored colour.
    swatch->setFixedSize(48, 22);
    swatch->SetColor(0);
    return swatch;
}

QLineEdit* Edit(QWidget* parent, int id)
{
    auto* edit = Named(new QLineEdit(parent), id);
    // Text set later is also cut to kMaxEditLength, so a longer stored value loses its tail.
    edit->setMaxLength(kMaxEditLength);
    return edit;
}

// The empty frame a page draws its font sample in.
QGroupBox* SampleFrame(QWidget* parent)
{
    // Id 1025 appears in no text table, so the frame stays untitled and PaintSample draws over its
    // area.
    auto* frame = Named(new QGroupBox(parent), 1025);
    frame->setMinimumHeight(56);
    return frame;
}

// The colour dialog with the swatch's colour chosen; OK gives the swatch the
// new colour.
bool ChooseColor(QWidget* parent, CColorLabel& swatch)
{
    QColorDialog dialog(quorvix::ColorFromColorRef(swatch.GetColor()), parent);
    if (quorvix::RunModal(dialog) != QDialog::Accepted) return false;
    // An answer that returns Accepted without the dialog closing itself leaves selectedColor
    // invalid, so the current colour is taken instead.
    const QColor chosen = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
    swatch.SetColor(quorvix::ColorRefFromColor(chosen));
    return true;
}

// The font chooser from the page's font with its colour; OK takes the font
// and gives back its font text.
bool ChooseFont(QWidget* parent, quorvix::LogFont& lf, uint32_t color, QString& spec)
{
    // The chooser starts from the page's current font, which is passed by pointer.
    CExFontDialog dialog(&lf, parent);
    dialog.SetColor(color);
    if (quorvix::RunModal(dialog) != QDialog::Accepted) return false;
    lf = dialog.GetLogFont();
    // The spec is rebuilt from the new font so that m_strFont and m_lf stay in step; on cancel,
    // neither changes.
    spec = quorvix::FormatFontSpec(lf);
    return true;
}

// A sample line centred in the frame, on the colour of button faces.
void PaintSample(QWidget& page, const QWidget& frame, const quorvix::LogFont& lf, uint32_t color, const QString& text)
{
    QPainter painter(&page);
    // The page is the widget being painted, so the frame's top left corner is mapped into page
    // coordinates; this only works while the frame lies inside the page.
    const QRect area(frame.mapTo(&page, QPoint(0, 0)), frame.size());
    painter.fillRect(area, page.palette().color(QPalette::Button));
    // Clipping stops a sample wider or taller than the frame from spilling over the neighbouring
    // controls.
    painter.setClipRect(area);
    painter.setFont(quorvix::FontFromLogFont(lf));
    painter.setPen(quorvix::ColorFromColorRef(color));
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
}

QLabel* Label(QWidget* parent, int id)
{
    return Named(new QLabel(parent), id);
}

}  // namespace

// --- Draw ---

CDrawPage::CDrawPage(QWidget* parent)
    : CTabPageDlg(IDD_PAGE_DRAW, parent),
      m_saveInkAuto(Named(new QCheckBox(this), 1008)),
      m_fontColor(Swatch(this, 409)),
      m_penColor(Swatch(this, 408)),
      m_penWidth(Named(new QComboBox(this), 404)),
      m_sample(SampleFrame(this))
{
    auto* pen = Named(new QGroupBox(this), 1028);
    auto* penLayout = new QHBoxLayout(pen);
    penLayout->addWidget(Label(pen, 1029));
    penLayout->addWidget(m_penColor);
    penLayout->addSpacing(16);
    penLayout->addWidget(Label(pen, 1031));
    penLayout->addWidget(m_penWidth);
    penLayout->addStretch();

    auto* font = Named(new QGroupBox(this), 1032);
    auto* fontLayout = new QGridLayout(font);
    fontLayout->addWidget(Label(font, 1030), 0, 0);
    fontLayout->addWidget(m_fontColor, 0, 1);
    // Column 2 stretches, pushing the font button to the right edge, while the sample frame below
    // spans all four columns.
    fontLayout->setColumnStretch(2, 1);
    auto* select = Named(new QPushButton(font), 1021);
    fontLayout->addWidget(select, 0, 3);
    fontLayout->addWidget(m_sample, 1, 0, 1, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pen);
    layout->addWidget(font);
    layout->addWidget(m_saveInkAuto);
    layout->addStretch();

    // The keyboard walks the page as it reads, top to bottom.
    setTabOrder(m_penWidth, select);
    setTabOrder(select, m_saveInkAuto);
    // The controls get their English texts at once; LoadLanguageTexts relabels them later.
    SetControlTexts(*this, quorvix::kEnglish, kDrawTexts);
    connect(m_penColor, &CColorLabel::clicked, this, &CDrawPage::OnPenColor);
    connect(m_fontColor, &CColorLabel::clicked, this, &CDrawPage::OnFontColor);
    connect(select, &QPushButton::clicked, this, &CDrawPage::OnSelectFont);
    // Runs last, once every control it fills exists.
    OnInitDialog();
}

void CDrawPage::OnInitDialog()
{
    // Widths 1 to 9, with entry index equal to width minus 1; index 1 (width 2) is the default.
    for (int width = 1; width <= 9; ++width) m_penWidth->addItem(QString::number(width));
    m_penWidth->setCurrentIndex(1);

    const quorvix::ViewSettings stored = quorvix::ReadViewSettings(quorvix::ViewSettings());
    m_penColor->SetColor(stored.m_crPenColor);
    m_fontColor->SetColor(stored.m_font.color);
    m_saveInkAuto->setChecked(stored.m_bSaveInkAuto);
    // A stored width outside 1 to 9 leaves width 2 selected; a stored 5 selects index 4.
    if (stored.m_nPenWidth >= 1 && stored.m_nPenWidth <= 9) m_penWidth->setCurrentIndex(stored.m_nPenWidth - 1);
    m_strFont = stored.m_font.spec;
    // m_strFont and m_lf start from the same stored spec, and afterwards only ChooseFont changes
    // them, always both together.
    m_lf = quorvix::ReadLogFont(m_strFont, quorvix::LogFont{QStringLiteral("Arial"), -13, 400, 0});
}

void CDrawPage::LoadLanguageTexts(const QString& language)
{
    SetControlTexts(*this, language, kDrawTexts);
}

void CDrawPage::Store(quorvix::ViewSettings& settings) const
{
    settings.m_crPenColor = m_penColor->GetColor();
    // Index 4 is stored as width 5, undoing the mapping used in OnInitDialog.
    settings.m_nPenWidth = m_penWidth->currentIndex() + 1;
    settings.m_font.color = m_fontColor->GetColor();
    // Only the font text is stored; m_lf is read back from it the next time OnInitDialog runs.
    settings.m_font.spec = m_strFont;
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

void CDrawPage::OnSelectFont()
{
    // The chooser is given the font colour swatch's colour, not the pen colour.
    if (ChooseFont(this, m_lf, m_fontColor->GetColor(), m_strFont)) update();
}

void CDrawPage::paintEvent(QPaintEvent*)
{
    // The draw page's sample shows a fixed word in the font colour; the pen colour plays no part
    // in it.
    PaintSample(*this, *m_sample, m_lf, m_fontColor->GetColor(), QStringLiteral("Sample"));
}

// --- Picture ---

CPicturePage::CPicturePage(QWidget* parent)
    : CTabPageDlg(IDD_PAGE_PICTURE, parent),
      m_sizeMethod(Named(new QComboBox(this), 1019)),
      m_keepRatio(Named(new QCheckBox(this), 1023)),
      m_fitPicture(Named(new QCheckBox(this), 1018))
{
    // On this page, group 1033 takes key PP3 and frames only the size method list.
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
    SetControlTexts(*this, quorvix::kEnglish, kPictureTexts);
    OnInitDialog();
}

void CPicturePage::OnInitDialog()
{
    // The list holds kSizeMethods in order, with the first entry selected until a stored method
    // matches one.
    for (const QString& method : quorvix::kSizeMethods) m_sizeMethod->addItem(method);
    m_sizeMethod->setCurrentIndex(0);

    const quorvix::ViewSettings stored = quorvix::ReadViewSettings(quorvix::ViewSettings());
    m_fitPicture->setChecked(stored.m_bFitPicture);
    m_keepRatio->setChecked(stored.m_bKeepRatio);
    // A fixed-string match is blind to case.
    const int entry = m_sizeMethod->findText(stored.m_strSizeMethod, Qt::MatchFixedString);
    // A stored method that matches no entry keeps the first entry selected.
    if (entry >= 0) m_sizeMethod->setCurrentIndex(entry);
}

void CPicturePage::LoadLanguageTexts(const QString& language)
{
    SetControlTexts(*this, language, kPictureTexts);
}

void CPicturePage::Store(quorvix::ViewSettings& settings) const
{
    settings.m_bFitPicture = m_fitPicture->isChecked();
    settings.m_bKeepRatio = m_keepRatio->isChecked();
    // currentIndex is -1 only when the list is empty, and in that case an empty method is stored.
    settings.m_strSizeMethod = m_sizeMethod->currentIndex() >= 0 ? m_sizeMethod->currentText() : QString();
}

// --- Signature ---

CSignaturePage::CSignaturePage(QWidget* parent)
    : CTabPageDlg(IDD_PAGE_SIGNATURE, parent),
      m_signatureId(Edit(this, 1014)),
      m_insertIdentificator(Named(new QCheckBox(this), 1013)),
      m_signColor(Swatch(this, 409)),
      m_signatureText(Edit(this, 1011)),
      m_insertText(Named(new QCheckBox(this), 1012)),
      m_insertTimeStamp(Named(new QCheckBox(this), 1010)),
      m_sample(SampleFrame(this))
{
    // Each insert check box sits directly above the edit that follows it in the tab order.
    auto* options = Named(new QGroupBox(this), 1033);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_insertTimeStamp);
    optionsLayout->addWidget(m_insertIdentificator);
    optionsLayout->addWidget(m_signatureId);
    optionsLayout->addWidget(m_insertText);
    optionsLayout->addWidget(m_signatureText);

    auto* font = Named(new QGroupBox(this), 1032);
    auto* fontLayout = new QGridLayout(font);
    fontLayout->addWidget(Label(font, 1029), 0, 0);
    fontLayout->addWidget(m_signColor, 0, 1);
    // As on the draw page, column 2 stretches to push the font button to the right.
    fontLayout->setColumnStretch(2, 1);
    auto* select = Named(new QPushButton(font), 1021);
    fontLayout->addWidget(select, 0, 3);
    fontLayout->addWidget(m_sample, 1, 0, 1, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(options);
    layout->addWidget(font);
    layout->addStretch();

    // The tab order follows the options from top to bottom, then the font button.
    setTabOrder(m_insertTimeStamp, m_insertIdentificator);
    setTabOrder(m_insertIdentificator, m_signatureId);
    setTabOrder(m_signatureId, m_insertText);
    setTabOrder(m_insertText, m_signatureText);
    setTabOrder(m_signatureText, select);
    SetControlTexts(*this, quorvix::kEnglish, kSignatureTexts);
    connect(m_signColor, &CColorLabel::clicked, this, &CSignaturePage::OnSignColor);
    connect(select, &QPushButton::clicked, this, &CSignaturePage::OnSelectFont);
    OnInitDialog();
}

void CSignaturePage::OnInitDialog()
{
    const quorvix::ViewSettings stored = quorvix::ReadViewSettings(quorvix::ViewSettings());
    // The swatch colour and the font text both come from m_signFont, which is kept apart from the
    // draw page's m_font.
    m_signColor->SetColor(stored.m_signFont.color);
    m_insertTimeStamp->setChecked(stored.m_bInsertTimeStamp);
    m_insertIdentificator->setChecked(stored.m_bInsertIdentificator);
    m_insertText->setChecked(stored.m_bInsertText);
    m_signatureText->setText(stored.m_strSignatureText);
    m_signatureId->setText(stored.m_strSignatureID);
    m_strFont = stored.m_signFont.spec;
    // The signature font is read from its own stored spec, and the LogFont given as the second
    // argument differs from the draw page's only in the -11.
    m_lf = quorvix::ReadLogFont(m_strFont, quorvix::LogFont{QStringLiteral("Arial"), -11, 400, 0});
}

void CSignaturePage::LoadLanguageTexts(const QString& language)
{
    SetControlTexts(*this, language, kSignatureTexts);
}

void CSignaturePage::Store(quorvix::ViewSettings& settings) const
{
    settings.m_signFont.color = m_signColor->GetColor();
    settings.m_signFont.spec = m_strFont;
    settings.m_bInsertIdentificator = m_insertIdentificator->isChecked();
    settings.m_bInsertTimeStamp = m_insertTimeStamp->isChecked();
    settings.m_bInsertText = m_insertText->isChecked();
    // Both texts are stored as typed, at most kMaxEditLength characters each.
    settings.m_strSignatureText = m_signatureText->text();
    settings.m_strSignatureID = m_signatureId->text();
}

void CSignaturePage::OnSignColor()
{
    if (ChooseColor(this, *m_signColor)) update();
}

void CSignaturePage::OnSelectFont()
{
    if (ChooseFont(this, m_lf, m_signColor->GetColor(), m_strFont)) update();
}

void CSignaturePage::paintEvent(QPaintEvent*)
{
    // The time of painting: it changes only when the page is painted again.
    PaintSample(*this, *m_sample, m_lf, m_signColor->GetColor(),
                QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// --- TimeStamp ---

CTimeStampPage::CTimeStampPage(QWidget* parent)
    : CTabPageDlg(IDD_PAGE_TIMESTAMP, parent),
      m_useSntp(Named(new QCheckBox(this), 1016)),
      m_sntpAddress(Edit(this, 1015))
{
    // Group 1034 takes key PN2 and holds only the server address edit.
    auto* server = Named(new QGroupBox(this), 1034);
    auto* serverLayout = new QVBoxLayout(server);
    serverLayout->addWidget(m_sntpAddress);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_useSntp);
    layout->addWidget(server);
    layout->addStretch();

    SetControlTexts(*this, quorvix::kEnglish, kTimeStampTexts);
    OnInitDialog();
}

void CTimeStampPage::OnInitDialog()
{
    // The check box and the address are read separately, so an address is kept even while the box
    // is clear.
    const quorvix::ViewSettings stored = quorvix::ReadViewSettings(quorvix::ViewSettings());
    m_useSntp->setChecked(stored.m_bUseSntp);
    m_sntpAddress->setText(stored.m_strTimeServer);
}

void CTimeStampPage::LoadLanguageTexts(const QString& language)
{
    SetControlTexts(*this, language, kTimeStampTexts);
}

void CTimeStampPage::Store(quorvix::ViewSettings& settings) const
{
    settings.m_bUseSntp = m_useSntp->isChecked();
    // The address is stored as typed; nothing here checks or resolves it.
    settings.m_strTimeServer = m_sntpAddress->text();
}
