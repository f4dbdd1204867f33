/*
 * Builds the font chooser's widgets around one LogFont, m_lf, which is the only state they edit.
 * The constructor lays out the face and size lists, the Bold and Italic boxes and the sample.
 * OnInitDialog then fills the controls from the starting font, and only after that are the change
 * handlers connected. Each handler writes one field of m_lf from its control and calls
 * UpdateSample. UpdateSample rebuilds the sample's font and colours from m_lf and m_crSample, so
 * the sample always shows what GetLogFont returns.
 */
#include "ExFontDialog.h"

#include "ColorLabel.h"
#include "InterfaceLanguage.h"
#include "TextNumber.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The sizes the platform's font dialog offers for scalable faces.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

}  // namespace

CExFontDialog::CExFontDialog(const quorvix::LogFont* start, QWidget* parent)
    : QDialog(parent),
      m_faces(new QComboBox(this)),
      m_sizes(new QComboBox(this)),
      m_bold(new QCheckBox(quorvix::InterfaceDialogText(QStringLiteral("XD5")), this)),
      m_italic(new QCheckBox(quorvix::InterfaceDialogText(QStringLiteral("XD6")), this)),
      m_sample(new QLabel(QStringLiteral("AaBbYyZz"), this))
{
    setWindowTitle(quorvix::InterfaceDialogText(QStringLiteral("XD1")));
    // Each control gets a fixed object name, so it can be looked up by name with findChild.
    m_faces->setObjectName(QStringLiteral("1136"));
    m_sizes->setObjectName(QStringLiteral("1138"));
    m_bold->setObjectName(QStringLiteral("1088"));
    m_italic->setObjectName(QStringLiteral("1089"));
    m_sample->setObjectName(QStringLiteral("1092"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(200, 60);
    m_sample->setAutoFillBackground(true);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(quorvix::InterfaceDialogText(QStringLiteral("XD2")), this), 0, 0);
    lists->addWidget(new QLabel(quorvix::InterfaceDialogText(QStringLiteral("XD3")), this), 0, 1);
    lists->addWidget(m_faces, 1, 0);
    lists->addWidget(m_sizes, 1, 1);
    // The face list takes three parts of the row's width to the size list's one.
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 1);

    // The frames' titles stand off their lines by a blank on each side.
    auto* style = new QGroupBox(' ' + quorvix::InterfaceDialogText(QStringLiteral("XD4")) + ' ', this);
    style->setObjectName(QStringLiteral("1085"));
    auto* styleLayout = new QVBoxLayout(style);
    styleLayout->addWidget(m_bold);
    styleLayout->addWidget(m_italic);
    auto* sample = new QGroupBox(' ' + quorvix::InterfaceDialogText(QStringLiteral("XD7")) + ' ', this);
    sample->setObjectName(QStringLiteral("1094"));
    auto* sampleLayout = new QVBoxLayout(sample);
    sampleLayout->addWidget(m_sample);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(style);
    boxes->addWidget(sample, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(boxes);
    layout->addWidget(buttons);

    // The lists are filled before their signals are connected. Filling an empty combo box selects
    // its first item, and a connected OnSelectFace or OnSelectSize would then overwrite m_lf with
    // that item before the starting font is shown.
    OnInitDialog(start ? *start : quorvix::LogFontFromFont(QApplication::font()));
    connect(m_faces, &QComboBox::currentIndexChanged, this, &CExFontDialog::OnSelectFace);
    connect(m_sizes, &QComboBox::currentIndexChanged, this, &CExFontDialog::OnSelectSize);
    connect(m_bold, &QCheckBox::clicked, this, &CExFontDialog::OnBold);
    connect(m_italic, &QCheckBox::clicked, this, &CExFontDialog::OnItalic);
}

void CExFontDialog::OnInitDialog(const quorvix::LogFont& start)
{
    m_lf = start;
    // The starting face is offered as it is named, also where the system
    // only knows a substitute for it.
    QStringList faces = QFontDatabase::families();
    if (!faces.contains(m_lf.lfFaceName)) {
        faces.append(m_lf.lfFaceName);
        // The list is sorted, case-blind, only when a face was added, so the added face lands
        // among the others rather than at the end.
        std::sort(faces.begin(), faces.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    m_faces->addItems(faces);
    m_faces->setCurrentText(m_lf.lfFaceName);

    // A result of zero or less gives no size to show: no size is selected and lfHeight is kept as
    // it came. Otherwise a missing size joins the list in order (13 goes between 12 and 14), and
    // lfHeight is rewritten from the whole points so it matches the size shown.
    const int points = quorvix::PointsFromHeight(m_lf.lfHeight);
    std::vector<int> sizes(std::begin(kSizes), std::end(kSizes));
    if (points > 0 && std::find(sizes.begin(), sizes.end(), points) == sizes.end()) {
        sizes.push_back(points);
        std::sort(sizes.begin(), sizes.end());
    }
    for (int size : sizes) m_sizes->addItem(QString::number(size));
    if (points > 0) {
        m_sizes->setCurrentText(QString::number(points));
        m_lf.lfHeight = quorvix::HeightFromPoints(points);
    } else {
        m_sizes->setCurrentIndex(-1);
    }

    // Only a weight of exactly 700 shows as Bold, so 600 starts unchecked; a click then sets 700
    // or 400.
    m_bold->setChecked(m_lf.lfWeight == 700);
    m_italic->setChecked(m_lf.lfItalic != 0);
    UpdateSample();
}

void CExFontDialog::SetColor(uint32_t color)
{
    m_crSample = color;
    UpdateSample();
}

void CExFontDialog::OnSelectFace()
{
    m_lf.lfFaceName = m_faces->currentText();
    UpdateSample();
}

void CExFontDialog::OnSelectSize()
{
    // The text always comes from the list, so it parses as a whole number of points before it is
    // turned back into a height.
    m_lf.lfHeight = quorvix::HeightFromPoints(quorvix::TextToLong(m_sizes->currentText().toStdString()));
    UpdateSample();
}

void CExFontDialog::OnBold()
{
    m_lf.lfWeight = m_bold->isChecked() ? 700 : 400;
    UpdateSample();
}

void CExFontDialog::OnItalic()
{
    m_lf.lfItalic = m_italic->isChecked() ? 1 : 0;
    UpdateSample();
}

void CExFontDialog::UpdateSample()
{
    // With m_crSample still 0 the text is black. The background takes the button colour; the label
    // fills its background (set in the constructor), so that colour is painted.
    m_sample->setFont(quorvix::FontFromLogFont(m_lf));
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, quorvix::ColorFromColorRef(m_crSample));
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    m_sample->setPalette(palette);
    m_sample->update();
}
