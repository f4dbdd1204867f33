#pragma once
// The signature window: the signature drawn into a rectangle on the page. A
// child of the page image window, placed over its rectangle by the view.
#include <QWidget>

class CSignaturePreview : public QWidget {
public:
    explicit CSignaturePreview(QWidget* parent) : QWidget(parent) {}

    // Where the rectangle's top left corner lies in page pixels at 100 %, and
    // the zoom, so the strokes become page points.
    void SetPlacement(int xOffset, int yOffset, float scale)
    {
        m_nXOffset = xOffset;
        m_nYOffset = yOffset;
        m_fScale = scale;
    }
    // Removes all strokes.
    void Clear() {}

    int m_nXOffset = 0;
    int m_nYOffset = 0;
    float m_fScale = 1.0f;
};
