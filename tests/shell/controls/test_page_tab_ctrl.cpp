// The tab host: pages taken in and shown by tab, the hooks, where the pages
// go beside the tabs on each side, and the focus kept per page.
#include "PageTabCtrl.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

class RecordingHost : public CPageTabCtrl {
public:
    ~RecordingHost() override { DestroyPages(); }
    std::vector<std::string> calls;

protected:
    bool OnPageCreated(int index, int32_t value) override
    {
        Note("created", index, value);
        return CPageTabCtrl::OnPageCreated(index, value);
    }
    void OnPageActivated(int index, int32_t value) override { Note("activated", index, value); }
    void OnPageDeactivating(int index, int32_t value) override { Note("deactivating", index, value); }
    void OnPageDestroying(int index, int32_t value) override { Note("destroying", index, value); }

private:
    void Note(const char* what, int index, int32_t value)
    {
        calls.push_back(std::string(what) + " " + std::to_string(index) + "/" + std::to_string(value));
    }
};

// A page with two edits.
QWidget* EditPage(QLineEdit*& second)
{
    auto* page = new CTabPageDlg(0, nullptr);
    new QLineEdit(page);
    second = new QLineEdit(page);
    second->move(0, 30);
    return page;
}

TEST(PageTabCtrl, HostsPagesWithHooksInOrderAndFocusPerPage)
{
    QWidget window;
    auto* host = new RecordingHost;
    host->setParent(&window);
    host->resize(300, 200);
    EXPECT_EQ(host->AddPage("none", 5, nullptr), -1);
    EXPECT_EQ(host->GetItemCount(), 0);

    QLineEdit* secondOfFirst = nullptr;
    QLineEdit* secondOfSecond = nullptr;
    QPointer<QWidget> first = EditPage(secondOfFirst);
    QPointer<QWidget> second = EditPage(secondOfSecond);
    EXPECT_EQ(host->AddPage("One", 10, first), 0);
    EXPECT_EQ(host->AddPage("Two", 20, second), 1);
    EXPECT_EQ(host->AddPage("none", 30, nullptr), -1);
    EXPECT_EQ(host->GetItemCount(), 2);
    window.show();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(first->parentWidget(), host);
    EXPECT_EQ(first->geometry(), QRect(4, host->TabBar()->height() + 6, 292, 200 - host->TabBar()->height() - 12));

    secondOfFirst->setFocus();
    host->SetCurSel(1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    host->SetCurSel(0);
    EXPECT_EQ(window.focusWidget(), secondOfFirst);

    host->DestroyPages();
    EXPECT_TRUE(first.isNull() && second.isNull());
    const std::vector<std::string> expected = {"created 0/10",    "created 1/20",      "deactivating 0/10",
                                               "activated 1/20",  "deactivating 1/20", "activated 0/10",
                                               "destroying 1/20", "destroying 0/10"};
    EXPECT_EQ(host->calls, expected);
}

struct Placement {
    const char* name;
    uint32_t style;
    QTabBar::Shape shape;
};

TEST(PageTabCtrl, PlacesThePagesBesideTheTabsOnEachSide)
{
    const Placement cases[] = {
        {"top", 0, QTabBar::RoundedNorth},
        {"bottom", CPageTabCtrl::TCS_BOTTOM, QTabBar::RoundedSouth},
        {"left", CPageTabCtrl::TCS_VERTICAL, QTabBar::RoundedWest},
        {"right", CPageTabCtrl::TCS_VERTICAL | CPageTabCtrl::TCS_RIGHT, QTabBar::RoundedEast},
    };
    for (const Placement& c : cases) {
        QWidget window;
        auto* host = new CPageTabCtrl(&window);
        host->resize(300, 200);
        host->ModifyStyle(0, c.style);
        QLineEdit* unused = nullptr;
        QWidget* first = EditPage(unused);
        QWidget* second = EditPage(unused);
        host->AddPage("One", 0, first);
        host->AddPage("Two", 1, second);
        window.show();
        EXPECT_EQ(host->TabBar()->shape(), c.shape) << c.name;

        // The band is as deep as the page's tab: its height across the top
        // or bottom, its width down a side.
        const QRect tab = host->TabBar()->tabRect(1);
        QRect expected;
        switch (c.style) {
            case 0:
                expected = QRect(4, tab.height() + 6, 292, 200 - tab.height() - 12);
                break;
            case CPageTabCtrl::TCS_BOTTOM:
                expected = QRect(4, 6, 292, 200 - tab.height() - 12);
                break;
            case CPageTabCtrl::TCS_VERTICAL:
                expected = QRect(tab.width() + 4, 6, 300 - tab.width() - 8, 188);
                break;
            default:
                expected = QRect(4, 6, 300 - tab.width() - 8, 188);
                break;
        }
        host->SetCurSel(1);
        EXPECT_EQ(second->geometry(), expected) << c.name;
        // The pages stay clear of the strip.
        const QRect strip = host->TabBar()->geometry();
        EXPECT_FALSE(second->geometry().intersects(strip)) << c.name;
        EXPECT_TRUE(host->rect().contains(strip)) << c.name;

        // At its least size the host still gives its largest page all the
        // room the page's controls ask for.
        auto* wide = new CTabPageDlg(0, nullptr);
        (new QVBoxLayout(wide))->addWidget(new QCheckBox(QString(60, 'W'), wide));
        host->AddPage("Three", 2, wide);
        host->SetCurSel(2);
        host->resize(host->minimumSizeHint());
        EXPECT_GE(wide->width(), wide->minimumSizeHint().width()) << c.name;
        EXPECT_GE(wide->height(), wide->minimumSizeHint().height()) << c.name;
        EXPECT_FALSE(wide->geometry().intersects(host->TabBar()->geometry())) << c.name;
        EXPECT_EQ(host->sizeHint().expandedTo(host->minimumSizeHint()), host->sizeHint()) << c.name;
    }
}

// A host whose pages start with no focus of their own: what had the focus
// when the page came, which here is nothing.
class FocusFreeHost : public CPageTabCtrl {
protected:
    bool OnPageCreated(int, int32_t) override { return false; }
};

TEST(PageTabCtrl, ThePageIsTakenUpWhereTheFocusWentFromTheStrip)
{
    QWidget window;
    auto* host = new FocusFreeHost;
    host->setParent(&window);
    host->resize(300, 200);
    auto* outside = new QPushButton("OK", &window);
    outside->move(0, 210);
    QLineEdit* second = nullptr;
    host->AddPage("One", 0, EditPage(second));
    window.show();
    QApplication::setActiveWindow(&window);

    // The strip keeps the focus, for the page has none to take up yet.
    host->TabBar()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), host->TabBar());
    // From the strip into the page's second edit, then out of the page.
    second->setFocus();
    outside->setFocus();
    // Back on the strip, the focus goes on to that edit.
    host->TabBar()->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), second);
}

}  // namespace
