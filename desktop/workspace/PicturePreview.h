#pragma once
// The picture overlay: a picture fitted into a rectangle on the page. A child
// of the page image window, placed over its rectangle by the view.
#include <QWidget>

#include <functional>

class CPicturePreview : public QWidget {
public:
    explicit CPicturePreview(QWidget* parent) : QWidget(parent) {}

    // Reads the fitting and resampling options again after Settings.
    void LoadSettings() {}
    // What the tool commands use until the real window arrives.
    bool HasPicture() const { return false; }
    void ClearPicture() {}
    void SetAcceptHandler(std::function<void()> handler) { m_onAccept = std::move(handler); }

    std::function<void()> m_onAccept;
};
