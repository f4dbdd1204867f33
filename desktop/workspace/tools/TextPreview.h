#pragma once
// The text overlay: a translucent box that the user places over a rectangle
// of the page with the Text tool and types into. It shows the text in the
// font and colour of the settings, scaled with the page view's zoom; its
// accept icon hands the text to the view, which writes it into the page.
#include <QFont>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPlainTextEdit;
class CColorLabel;

class CTextPreview : public QWidget {
    Q_OBJECT
public:
    // Light yellow, as 0x00BBGGRR.
    static constexpr uint32_t kBackground = 0xE1FFFF;

    explicit CTextPreview(QWidget* parent);

    // Reads "Font" and "FontColor"; also run after the Settings dialog's OK.
    void LoadFontSettings();
    void SetText(const QString& text);
    QString GetText() const;
    // The page view's zoom (1.0 is 100 %): the text follows it.
    void SetZoom(float zoom);
    // The accept icon: the view applies the text, then the overlay hides,
    // unless the text is still there because it could not be written.
    void OnAccept();

    // What accepting does; without a handler (no view) nothing happens.
    void SetAcceptHandler(std::function<void()> handler) { m_onAccept = std::move(handler); }

    QPlainTextEdit* GetEdit() const { return m_edit; }
    CColorLabel* GetAcceptButton() const { return m_btnAccept; }
    const QFont& GetFont() const { return m_font; }
    float GetZoom() const { return m_fZoom; }
    uint32_t GetTextColor() const { return m_crText; }
    int GetBaseHeight() const { return m_nBaseHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyFont();
    void ApplyColor();

    CColorLabel* m_btnAccept = nullptr;
    QPlainTextEdit* m_edit = nullptr;
    QFont m_font;
    uint32_t m_crText = 0;
    int m_nBaseHeight = -14;
    float m_fZoom = 1.0f;
    std::function<void()> m_onAccept;
};
