#pragma once
// The ink overlay: the pen and the eraser draw on the page at 100 %. A child
// of the page image window, placed over the whole page by the view.
#include <QWidget>

class CDrawPreview : public QWidget {
public:
    explicit CDrawPreview(QWidget* parent) : QWidget(parent) {}

    // Reads the pen colour and width again after Settings.
    void LoadPenSettings() {}
};
