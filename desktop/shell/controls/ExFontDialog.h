#pragma once
// "Font Selection": the desktop program's font chooser. It offers a face
// list, a size list, Bold and Italic and a live sample in a given colour, and
// gives back the LOGFONT the user left the sample in, with the face as it was
// chosen (never the face the system substitutes for it).
#include "FontSpec.h"

#include <QDialog>
#include <QFont>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;

class CExFontDialog : public QDialog {
    Q_OBJECT
public:
    // Starts from the LOGFONT, or from the default GUI font when there is none.
    explicit CExFontDialog(const quorvix::LogFont* start = nullptr, QWidget* parent = nullptr);

    // The colour of the sample text (0x00BBGGRR).
    void SetColor(uint32_t color);
    // The chosen font; after OK, the result.
    const quorvix::LogFont& GetLogFont() const { return m_lf; }

    QComboBox* FaceList() const { return m_faces; }
    QComboBox* SizeList() const { return m_sizes; }
    QCheckBox* BoldCheck() const { return m_bold; }
    QCheckBox* ItalicCheck() const { return m_italic; }
    QLabel* Sample() const { return m_sample; }

private:
    void OnInitDialog(const quorvix::LogFont& start);
    void OnSelectFace();
    void OnSelectSize();
    void OnBold();
    void OnItalic();
    void UpdateSample();

    quorvix::LogFont m_lf;
    uint32_t m_crSample = 0;
    QComboBox* m_faces;
    QComboBox* m_sizes;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QLabel* m_sample;
};
