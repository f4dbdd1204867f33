#pragma once
// The text overlay: the text typed into a rectangle on the page. A child of
// the page image window, placed over its rectangle by the view.
#include <QWidget>

#include <functional>

class CTextPreview : public QWidget {
public:
    explicit CTextPreview(QWidget* parent) : QWidget(parent) {}

    // The zoom the page is shown at, so the text is drawn at its page size.
    void SetZoom(float zoom) { m_fZoom = zoom; }
    // Reads the text font and colour again after Settings.
    void LoadFontSettings() {}

    // What the tool commands use until the real window arrives.
    void SetText(const QString& text) { m_strText = text; }
    QString GetText() const { return m_strText; }
    void SetAcceptHandler(std::function<void()> handler) { m_onAccept = std::move(handler); }

    float m_fZoom = 1.0f;
    QString m_strText;
    std::function<void()> m_onAccept;
};
