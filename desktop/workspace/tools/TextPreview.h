#pragma once
// The text overlay: a translucent box that the user places over a rectangle
// of the page with the Text tool and types into. It shows the text in the
// font and colour of the settings, scaled with the page view's zoom, each
// line where the signing library will write it; its accept icon hands the
// text to the view, which writes it into the page.
#include "ToolContent.h"
#include "ToolWindow.h"

#include <QFont>
#include <QPointF>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QTextEdit;
class CColorLabel;

class CTextPreview : public QWidget, public IToolWindow {
    Q_OBJECT
public:
    // Light yellow, as 0x00BBGGRR.
    static constexpr uint32_t kBackground = 0xE1FFFF;

    // Shows content and types into it.
    CTextPreview(QWidget* parent, TextContent& content);

    // Reads "Font" and "FontColor"; also run after the Settings dialog's OK.
    void LoadFontSettings();
    void SetText(const QString& text);
    QString GetText() const;
    // The page view's zoom (1.0 is 100 %): the text follows it.
    void SetZoom(float zoom);
    // The box's left and top edges in millimetres from the page's top left
    // corner, as the text will be written: the lines are placed from them.
    void SetBoxEdges(int leftMm, int topMm);
    // The accept icon: the view applies the text, then the overlay hides,
    // unless the text is still there because it could not be written.
    void OnAccept();

    // What accepting does; without a handler (no view) nothing happens.
    void SetAcceptHandler(std::function<void()> handler) { m_onAccept = std::move(handler); }

    // The tool window: the typed text is its content, written in the font
    // of the settings into its rectangle.
    QWidget& Widget() override { return *this; }
    void EmptyContent() override { SetText(QString()); }
    ToolEdit MakeEdit(const ToolEditPlace& place) override;
    void ReloadSettings(const quorvix::ViewSettings&) override { LoadFontSettings(); }

    QTextEdit* GetEdit() const { return m_edit; }
    CColorLabel* GetAcceptButton() const { return m_btnAccept; }
    const QFont& GetFont() const { return m_font; }
    float GetZoom() const { return m_fZoom; }
    // The point size the text will be written in.
    int GetPointSize() const { return m_nPointSize; }
    // Where the first line's baseline starts, in the box's pixels.
    QPointF FirstBaseline() const;
    // The text as lines, broken where the box breaks it when it lies over rc
    // at 100 %: what is written is what the box shows.
    QStringList ShownLines(const quorvix::MmRect& rc) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyFont();
    void ApplyColor();
    // Gives every line the written line step, also lines typed since.
    void ApplyLineStep();
    // Places the edit box so that its first baseline lies where the library
    // writes it, and its right edge clear of the accept icon.
    void PlaceEdit();
    // Pixels per point at the current zoom.
    double PixelsPerPoint() const;
    // The first baseline in the box's pixels for a box at leftMm, topMm
    // shown at zoom.
    QPointF BaselineAt(int leftMm, int topMm, double zoom) const;
    // The edit's font when the page shows at zoom.
    QFont FontAt(double zoom) const;

    TextContent& m_content;
    CColorLabel* m_btnAccept = nullptr;
    QTextEdit* m_edit = nullptr;
    QFont m_font;
    uint32_t m_crText = 0;
    int m_nPointSize = 10;
    float m_fZoom = 1.0f;
    int m_nLeftMm = 0;
    int m_nTopMm = 0;
    // The first baseline below the top of the edit's text, in pixels.
    double m_dBaselineInEdit = 0;
    bool m_bApplyingLineStep = false;
    std::function<void()> m_onAccept;
};
