#pragma once
// A text that looks and behaves like a link: link colours, underlined while
// the mouse is over it, the hand cursor over the text (the arrow beside it),
// a tool tip, and the visited colour once it has opened its target.
#include <QString>
#include <QUrl>
#include <QWidget>

#include <cstdint>

class CLinkLabel : public QWidget {
    Q_OBJECT
public:
    explicit CLinkLabel(QWidget* parent = nullptr);

    // The text shown.
    void SetLink(const QString& text);
    QString GetLink() const { return m_strCaption; }
    // What a click on the text opens.
    void SetURL(const QUrl& target) { m_target = target; }
    QUrl GetURL() const { return m_target; }
    void SetToolTipText(const QString& text);

    bool IsVisited() const { return m_bVisited; }
    bool IsHovering() const { return m_bHovering; }
    // The part of the label the text covers, half a character wider.
    QRect TextRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont TextFont() const;
    void SetCursorFor(QPoint at);

    bool m_bToolTip = true;
    bool m_bHovering = false;
    bool m_bVisited = false;
    QString m_strCaption;
    QUrl m_target;
    // Link colours (0x00BBGGRR); a browser's own setting has no place here.
    uint32_t m_crHover = 0xFF0000;
    uint32_t m_crNormal = 0xC80000;
    uint32_t m_crVisited = 0x8F2205;
};
