/*
 * A toolbar that builds its buttons from a toolbar resource's list of command ids and can swap one
 * item for a digits-only page box. LoadToolBar must run first: it fills m_items with every item in
 * order, separators included, and m_buttons with each button's action and image index, which
 * AddPageEdit and the palette handler then use. A palette change rebuilds the images on the new
 * button colour and sets them on every remaining button again.
 */
#include "MainToolBar.h"

#include "CommandActions.h"
#include "FrameResources.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace {

// The PNG strip that holds a toolbar's images.
unsigned ImageStripOf(UINT toolbarId)
{
    return toolbarId == IDR_EDIT_BAR ? IDB_TOOLBAR_NORMAL : IDB_TOOLBAR_ALPHA;
}

// The height of a menu bar of one line.
int MenuBarHeight()
{
    // A throwaway bar holding one item measures the style's one-line height, which sizes the page
    // box.
    QMenuBar bar;
    bar.addAction(QStringLiteral("X"));
    return bar.sizeHint().height();
}

}  // namespace

CMainToolBar::CMainToolBar(const QString& title, CCommandActions& actions, QWidget* parent)
    : QToolBar(title, parent), m_actions(actions)
{
    setObjectName(title);
}

bool CMainToolBar::LoadToolBar(UINT nID, int mode)
{
    const quorvix::ToolbarResource* resource = quorvix::FindToolbarResource(nID);
    if (!resource) return false;
    m_imageWidth = resource->imageWidth;
    m_imageHeight = resource->imageHeight;
    m_itemCount = static_cast<int>(resource->items.size());

    if (!m_images.Create(m_imageWidth, m_imageHeight, mode, m_itemCount)) return false;
    m_imageStrip = ImageStripOf(nID);
    m_images.SetBackground(palette().color(QPalette::Button));
    if (!m_images.Build(m_imageStrip, nID)) return false;

    setIconSize(QSize(m_imageWidth, m_imageHeight));
    // Buttons are 8 pixels wider and 7 higher than their images, so 16x15 images give 24x22
    // buttons.
    const QSize buttonSize(m_imageWidth + 8, m_imageHeight + 7);
    int image = 0;
    for (UINT id : resource->items) {
        // An id of 0 is a separator and takes no image, so the image index counts buttons only.
        if (id == 0) {
            m_items.push_back(addSeparator());
            continue;
        }
        QAction* action = m_actions.Create(id, QString(), this);
        action->setIcon(m_images.Icon(image));
        m_buttons.emplace_back(action, image++);
        addAction(action);
        if (QWidget* button = widgetForAction(action)) button->setFixedSize(buttonSize);
        m_items.push_back(action);
    }
    return true;
}

bool CMainToolBar::AddPageEdit(int index, UINT nID, int width)
{
    // The index counts every item, separators included; out of range returns false before anything
    // is built.
    if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
    QAction* old = m_items[index];
    // The place is the separator the item becomes, as high as the buttons.
    const int placeHeight = m_imageHeight + 7;
    m_pageBoxPlace = new QWidget(this);
    m_pageBoxPlace->setFixedSize(width, placeHeight);
    m_pageBoxLabel = new QLabel(m_pageBoxPlace);
    m_pageBoxLabel->setObjectName(QString::number(nID + 999));
    m_pageBoxLabel->setEnabled(false);
    m_pageBoxLabel->setGeometry(m_pageBoxPlace->rect());

    m_pageBox = new QLineEdit(m_pageBoxPlace);
    m_pageBox->setObjectName(QStringLiteral("PageBox"));
    m_pageBox->setProperty("quorvixCommandId", nID);
    m_pageBox->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pageBox));
    // The box is 2 pixels narrower than its place, and FitPageBox keeps that gap by setting the
    // place to boxWidth + 2.
    m_nPageBoxWidth = width - 2;
    const int boxHeight = MenuBarHeight();
    // Centred in the place: a 22-pixel place and a 20-pixel box put the box 1 pixel down.
    m_pageBox->setGeometry(0, (placeHeight - boxHeight) / 2, m_nPageBoxWidth, boxHeight);
    m_pageBox->setAlignment(Qt::AlignRight);
    QAction* box = insertWidget(old, m_pageBoxPlace);
    removeAction(old);
    // The button the box replaces gets no image any more.
    std::erase_if(m_buttons, [old](const auto& button) { return button.first == old; });
    old->deleteLater();
    m_items[index] = box;
    return true;
}

void CMainToolBar::FitPageBox(int pageCount)
{
    if (!m_pageBox) return;
    // As many zeros as the count has digits, so 250 pages give "000"; a count of 0 or below is
    // taken as 1.
    const QString widest(QString::number(std::max(pageCount, 1)).size(), QLatin1Char('0'));
    // The frame and the text margins of the box come on top of the digits.
    QStyleOptionFrame option;
    option.initFrom(m_pageBox);
    const QMargins margins = m_pageBox->textMargins();
    const int text = m_pageBox->fontMetrics().horizontalAdvance(widest) + margins.left() + margins.right();
    const int needed = m_pageBox->style()
                           ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, m_pageBox->height()), m_pageBox)
                           .width() +
                       4;
    // The box never gets narrower than the width AddPageEdit gave it.
    const int boxWidth = std::max(m_nPageBoxWidth, needed);
    m_pageBox->resize(boxWidth, m_pageBox->height());
    m_pageBoxPlace->setFixedWidth(boxWidth + 2);
    m_pageBoxLabel->resize(m_pageBoxPlace->size());
}

bool CMainToolBar::BuildImages()
{
    m_images.SetBackground(palette().color(QPalette::Button));
    return m_images.BuildFromBitmap(m_imageStrip);
}

void CMainToolBar::changeEvent(QEvent* event)
{
    QToolBar::changeEvent(event);
    if (event->type() != QEvent::PaletteChange || m_buttons.empty()) return;
    // When the images cannot be rebuilt, the buttons keep the icons they had.
    if (!BuildImages()) return;
    for (const auto& [action, image] : m_buttons) action->setIcon(m_images.Icon(image));
}
