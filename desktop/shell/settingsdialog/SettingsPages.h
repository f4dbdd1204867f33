#pragma once
// The four pages of the settings dialog: Draw (pen and text), Signature (the
// lines placed with a signature and their font), Picture (how a placed
// picture is sized) and TimeStamp (the time server). Each reads the stored
// settings when it is made and shows them; it writes nothing: the dialog's
// OK takes what the pages show and writes it all.
#include "FontSpec.h"
#include "Language.h"
#include "PageTabCtrl.h"
#include "ViewSettings.h"

class CColorLabel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

// The template ids of the pages.
constexpr int IDD_PAGE_SIGNATURE = 439;
constexpr int IDD_PAGE_DRAW = 440;
constexpr int IDD_PAGE_TIMESTAMP = 442;
constexpr int IDD_PAGE_PICTURE = 446;

// A page with a font: its font text, the LOGFONT read from it, the "Font
// Settings" group with a colour swatch and "Select Font", and a sample of
// the font in that colour.
class CFontPage : public CTabPageDlg {
    Q_OBJECT
public:
    const quorvix::LogFont& GetLogFont() const { return m_lf; }
    // The font chooser from the page's font in the swatch's colour; OK takes
    // the chosen font.
    void OnSelectFont();

protected:
    CFontPage(int nTemplateId, QWidget* parent);

    // The group (1032) with the colour label, the swatch, "Select Font" and
    // the sample frame.
    QGroupBox* FontGroup(int colorLabelId, CColorLabel* swatch);
    // Takes a font text, read into a LOGFONT over the page's default.
    void SetFontSpec(const QString& spec, const quorvix::LogFont& pageDefault);
    const QString& FontSpecText() const { return m_strFont; }
    // What the sample shows.
    virtual QString SampleText() const = 0;

    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strFont;
    quorvix::LogFont m_lf;
    CColorLabel* m_swatch = nullptr;
    QGroupBox* m_sample = nullptr;
};

class CDrawPage : public CFontPage {
    Q_OBJECT
public:
    explicit CDrawPage(QWidget* parent);

    void LoadLanguageTexts(const quorvix::Language& language);
    // Puts what the page shows into the settings: pen colour and width, text
    // colour and font, saving ink.
    void Store(quorvix::ViewSettings& settings) const;

    void OnPenColor();
    void OnFontColor();

    // The word the sample frame shows, in the page's language.
    QString SampleText() const override;

private:
    void OnInitDialog();

    QString m_strSample;
    QCheckBox* m_saveInkAuto;
    CColorLabel* m_fontColor;
    CColorLabel* m_penColor;
    QComboBox* m_penWidth;
};

class CPicturePage : public CTabPageDlg {
    Q_OBJECT
public:
    explicit CPicturePage(QWidget* parent);

    void LoadLanguageTexts(const quorvix::Language& language);
    // Fitting, aspect ratio and size method (empty when none is chosen).
    void Store(quorvix::ViewSettings& settings) const;

private:
    void OnInitDialog();

    QComboBox* m_sizeMethod;
    QCheckBox* m_keepRatio;
    QCheckBox* m_fitPicture;
};

class CSignaturePage : public CFontPage {
    Q_OBJECT
public:
    explicit CSignaturePage(QWidget* parent);

    void LoadLanguageTexts(const quorvix::Language& language);
    // The signature's colour and font, the three lines and their texts.
    void Store(quorvix::ViewSettings& settings) const;

    void OnSignColor();

protected:
    // The time of painting: it changes only when the page is painted again.
    QString SampleText() const override;

private:
    void OnInitDialog();

    QLineEdit* m_signatureId;
    QCheckBox* m_insertIdentificator;
    CColorLabel* m_signColor;
    QLineEdit* m_signatureText;
    QCheckBox* m_insertText;
    QCheckBox* m_insertTimeStamp;
};

class CTimeStampPage : public CTabPageDlg {
    Q_OBJECT
public:
    explicit CTimeStampPage(QWidget* parent);

    void LoadLanguageTexts(const quorvix::Language& language);
    // Whether the time server is asked, and which.
    void Store(quorvix::ViewSettings& settings) const;

private:
    void OnInitDialog();

    QCheckBox* m_useSntp;
    QLineEdit* m_sntpAddress;
};
