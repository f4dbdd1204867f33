#pragma once
// The picture overlay: a picture fitted into a rectangle on the page. A child
// of the page image window, placed over its rectangle by the view.
#include <QWidget>

class CPicturePreview : public QWidget {
public:
    explicit CPicturePreview(QWidget* parent) : QWidget(parent) {}

    // Reads the fitting and resampling options again after Settings.
    void LoadSettings() {}
};
