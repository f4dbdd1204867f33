#pragma once
// The main toolbar (and the "Edit Bar", which is laid out the same way):
// 24 x 24 images with alpha drawn on the button face, separate hot and
// disabled looks, and on the main toolbar a box for the page to go to.
#include "CommandIds.h"
#include "ToolBarImages.h"

#include <QToolBar>

#include <vector>

class CCommandActions;
class QLabel;
class QLineEdit;

class CMainToolBar : public QToolBar {
    Q_OBJECT
public:
    CMainToolBar(const QString& title, CCommandActions& actions, QWidget* parent);

    // Lays out the buttons of the toolbar resource with their images, from
    // its PNG strip or else from the bitmap of the toolbar's own id; false
    // when the resource is unknown or neither gives images.
    bool LoadToolBar(UINT nID, int mode);
    // Turns the item at index into a place of that width holding the page
    // box (digits only), as high as a menu bar and centred, over a disabled
    // label (id + 999) that covers the whole place.
    bool AddPageEdit(int index, UINT nID, int width);
    // Widens the page box so that every page number up to pageCount shows
    // whole; it never gets narrower than it was built.
    void FitPageBox(int pageCount);

    QLineEdit* PageBox() const { return m_pageBox; }
    const CToolBarImages& Images() const { return m_images; }

protected:
    // A new colour scheme gives the images a new button face to sit on.
    void changeEvent(QEvent* event) override;

private:
    bool BuildImages();

    CCommandActions& m_actions;
    CToolBarImages m_images;
    std::vector<QAction*> m_items;
    // The buttons with the index of their image.
    std::vector<std::pair<QAction*, int>> m_buttons;
    unsigned m_imageStrip = 0;
    QWidget* m_pageBoxPlace = nullptr;
    QLabel* m_pageBoxLabel = nullptr;
    QLineEdit* m_pageBox = nullptr;
    int m_nPageBoxWidth = 0;
    int m_imageWidth = -1;
    int m_imageHeight = -1;
    int m_itemCount = -1;
};
