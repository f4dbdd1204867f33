#pragma once
// A tab strip that hosts one page dialog per tab: it takes each page in as
// its child, places it beside the tabs (above, below or down either side),
// shows the page of the chosen tab and hides the others, gives each page back
// the focus it had when it was left, and destroys the pages, last to first,
// when it goes. Four hooks let a host react when a page is created,
// activated, deactivated or destroyed.
#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QTabBar;

// A page dialog: a child window without caption. OK and Cancel of its own
// end nothing; Enter and Esc go on to the dialog that hosts it, which they
// end as anywhere else in it.
class CTabPageDlg : public QDialog {
    Q_OBJECT
public:
    // The template id names the page as its hosts know it; the page itself
    // needs nothing of it.
    CTabPageDlg(int nTemplateId, QWidget* parent);

    void accept() override {}
    void reject() override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CPageTabCtrl : public QWidget {
    Q_OBJECT
public:
    // Where the tabs stand: across the top unless one of these is set.
    static constexpr uint32_t TCS_BOTTOM = 0x0002;
    static constexpr uint32_t TCS_VERTICAL = 0x0080;  // down the left side
    static constexpr uint32_t TCS_RIGHT = 0x0002;     // with TCS_VERTICAL: down the right side

    explicit CPageTabCtrl(QWidget* parent = nullptr);
    ~CPageTabCtrl() override;

    // Adds a tab with the text and, as its image, the image of the page value,
    // and takes the page in. Returns the tab's index, or -1 (and no tab
    // stays) when there is no page. The first page is shown.
    int AddPage(const QString& text, int32_t value, QWidget* page);
    // The tab images, by image index.
    void SetImageList(const QList<QIcon>& images) { m_images = images; }

    int GetItemCount() const;
    int GetCurSel() const;
    // Chooses a tab as a click on it does.
    void SetCurSel(int index);
    QWidget* GetPage(int index) const;
    QTabBar* TabBar() const { return m_tabBar; }

    uint32_t GetStyle() const { return m_dwStyle; }
    // Moves the tabs as the placement bits say, and the pages with them.
    void ModifyStyle(uint32_t remove, uint32_t add);

    // Destroys the pages from the last to the first, each after its hook. A
    // host that wants its own hook called does this from its destructor.
    void DestroyPages();

    // Room for the tab strip and the largest page beside it, so that a
    // layout never gives a page less than its controls' texts need.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // After a page was added; true makes the page's first control its first
    // focus, false whatever has the focus now.
    virtual bool OnPageCreated(int index, int32_t value);
    // After a page was shown by a change of tab.
    virtual void OnPageActivated(int index, int32_t value);
    // Before the current page is left by a change of tab; it cannot stop it.
    virtual void OnPageDeactivating(int index, int32_t value);
    // Before a page is destroyed.
    virtual void OnPageDestroying(int index, int32_t value);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        QPointer<QWidget> window;
        int32_t value = 0;
        QPointer<QWidget> focus;  // what had the focus in it when it was last left
    };

    bool IsVertical() const { return (m_dwStyle & TCS_VERTICAL) != 0; }
    void PlacePage(int index);
    void LayOut();
    void OnSelectionChanged(int index);
    // Chooses the tab that many steps on (back when negative), round at
    // either end, passing over disabled tabs.
    void TurnPage(int step);
    QWidget* FocusedIn(const QWidget* page) const;
    // Puts the pages' controls right after the strip in the window's tab
    // order, page after page.
    void OrderForTab();
    // How far the tab strip reaches into the control: its height across the
    // top or bottom, its width down a side.
    int TabBandSize() const;
    // The control's size around a page of the size given.
    QSize AroundPage(const QSize& page, const QSize& strip) const;

    QTabBar* m_tabBar;
    uint32_t m_dwStyle = 0;
    std::vector<Page> m_pages;
    QList<QIcon> m_images;
    int m_nCurrent = -1;
};
