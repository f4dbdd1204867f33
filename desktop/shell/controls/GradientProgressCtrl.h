#pragma once
// CGradientProgressCtrl: a progress bar that paints itself, a background and
// a bar filled with a colour gradient. Besides the ordinary bar from the start
// of the range to the position it has a moving-segment mode for waits of
// unknown length: a segment of fixed length travels along the bar, leaves it
// at the far end and comes back from the other side, measured from the other
// edge each time it has run out.
#include <QWidget>

#include <cstdint>
#include <vector>

class QPainter;

class CGradientProgressCtrl : public QWidget {
    Q_OBJECT
public:
    // Style bits of the control besides the usual ones.
    static constexpr uint32_t PBS_MOVING_SEGMENT = 0x8000;
    static constexpr uint32_t PBS_FROM_RIGHT = 0x4000;  // flipped by the moving segment itself
    static constexpr uint32_t PBS_GRADIENT_OVER_BAR = 0x2000;

    static constexpr int kSegmentLength = 40;
    static constexpr int kDefaultStep = 10;

    explicit CGradientProgressCtrl(QWidget* parent = nullptr);

    // The usual progress bar calls. The position always stays inside the
    // range, as the platform's bar keeps it; each returns the previous position.
    void SetRange(int lower, int upper);
    int GetPos() const { return m_nPos; }
    int SetPos(int pos);
    int StepIt();

    // Colours are 0x00BBGGRR. Two colours, or one twice when the second is 0.
    void SetBarColor(uint32_t first, uint32_t second = 0);
    void SetGradientColors(std::vector<uint32_t> colors);
    const std::vector<uint32_t>& GetGradientColors() const { return m_colors; }
    void SetBkColor(uint32_t color);
    void SetTextColors(uint32_t overBar, uint32_t overBackground);

    uint32_t GetStyle() const { return m_dwStyle; }
    void ModifyStyle(uint32_t remove, uint32_t add);

protected:
    void paintEvent(QPaintEvent* event) override;

    // The gradient stretch [gradientStart, gradientEnd) cut into bands, each
    // drawn inside the bar stretch [barStart, barEnd).
    virtual void DrawBands(QPainter& painter, int gradientStart, int gradientEnd, int barStart, int barEnd);
    virtual void DrawGradient(QPainter& painter, int bandStart, int bandEnd, int clipStart, int clipEnd, uint32_t first,
                              uint32_t second);
    // Moves the segment; false when not in moving-segment mode, so the
    // ordinary handling runs.
    virtual bool MovePos(int amount, bool relative, int& previous);

private:
    // A stretch along the bar as a rectangle of the client area.
    QRect OrientRect(int start, int end) const;
    int SetPlatformPos(int pos);

    std::vector<uint32_t> m_colors;
    uint32_t m_crBackground = 0;
    uint32_t m_crTextOverBar = 0;
    uint32_t m_crTextOverBackground = 0;
    int m_nTail = 0;
    int m_nSegmentLength = kSegmentLength;
    int m_nStep = kDefaultStep;

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    uint32_t m_dwStyle = 0;
};
