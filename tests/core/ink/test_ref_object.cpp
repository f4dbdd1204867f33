/*
 * Reference-counting tests. A Probe records its own destruction in a counter the test owns, so
 * each test can check which Release, list removal or handle change deleted it. Each CRefObList
 * entry holds one reference, and MakeOwnedBy leaves the list as an object's only owner. CRefPtr
 * handles are checked alone and together with a list, and one test checks CStroke's bounding
 * rectangle.
 */
#include "RefObject.h"
#include "RefPtr.h"
#include "Stroke.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using quorvix::CRefObject;
using quorvix::CRefObList;
using quorvix::CRefPtr;
using quorvix::MakeRef;

// Counts its own destruction, so a test sees exactly when the last reference went.
class Probe : public CRefObject {
public:
    // The counter is held by reference, so it must outlive every Probe made with it.
    explicit Probe(int& deaths) : m_deaths(deaths) {}

protected:
    // The destructor is protected, so test code cannot delete a Probe directly; the tests reach it
    // only through the last Release.
    ~Probe() override { ++m_deaths; }

private:
    int& m_deaths;
};

// The creator's AddRef keeps the object alive while AddTail takes the list's own reference, and
// the creator's Release then leaves a count of 1, held by the list. The returned pointer is
// borrowed and goes stale once the list lets the object go.
Probe* MakeOwnedBy(CRefObList& list, int& deaths)
{
    auto* probe = new Probe(deaths);
    probe->AddRef();
    list.AddTail(probe);
    probe->Release();
    return probe;
}

TEST(RefObject, CreatorReleaseBeforeAnyListDeletesAtOnce)
{
    int deaths = 0;
    auto* probe = new Probe(deaths);
    probe->AddRef();
    // A new object counts zero until its first AddRef, so one AddRef and one Release bring it back
    // to 0 and delete it within the call.
    EXPECT_EQ(probe->Release(), 0);
    EXPECT_EQ(deaths, 1);
}

TEST(RefObject, ListHoldsTheOnlyReferenceAndReleasesInOrder)
{
    int deaths = 0;
    CRefObList list(10);
    Probe* first = MakeOwnedBy(list, deaths);
    Probe* second = MakeOwnedBy(list, deaths);
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_EQ(list.GetCount(), 2);

    auto position = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(position), first);
    EXPECT_EQ(list.GetNext(position), second);
    EXPECT_EQ(position, nullptr);

    // The list held the only reference, so removing the node deletes the first probe at once.
    list.RemoveAt(list.Find(first));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(list.GetHeadPosition(), list.GetTailPosition());
    list.RemoveAll();
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.BlockCount(), 0u);
}

TEST(RefObject, FindsFromHeadOrAfterAStartNode)
{
    int deaths = 0;
    CRefObList list(10);
    Probe* probe = MakeOwnedBy(list, deaths);
    probe->AddRef();  // the same object twice in the list
    auto firstNode = list.AddTail(probe);
    probe->Release();
    auto head = list.GetHeadPosition();
    EXPECT_EQ(list.Find(probe), head);
    // With a start node the search begins after that node: from the head it finds the second
    // entry, and from the second entry nothing is left to find.
    EXPECT_EQ(list.Find(probe, head), firstNode);
    EXPECT_EQ(list.Find(probe, firstNode), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);
}

TEST(RefObject, AllocatesNodesInBlocksReusesThemAndFreesThemWhenEmpty)
{
    int deaths = 0;
    CRefObList list(10);
    // The list was made with 10 as its argument: ten nodes fill one block, and the eleventh needs
    // a second.
    for (int i = 0; i < 10; ++i) MakeOwnedBy(list, deaths);
    EXPECT_EQ(list.BlockCount(), 1u);
    MakeOwnedBy(list, deaths);
    EXPECT_EQ(list.BlockCount(), 2u);
    list.RemoveAt(list.GetHeadPosition());
    MakeOwnedBy(list, deaths);  // takes the freed node
    // The count stays at 2 because the freed node is reused rather than a third block being
    // allocated.
    EXPECT_EQ(list.BlockCount(), 2u);

    CRefObList single(10);
    MakeOwnedBy(single, deaths);
    single.RemoveAt(single.GetHeadPosition());
    // Removing the last node frees its block too, not only RemoveAll.
    EXPECT_EQ(single.BlockCount(), 0u);
    EXPECT_EQ(deaths, 2);
}

TEST(RefObject, StrokeBoundingRectIsWidenedByOne)
{
    quorvix::CStroke stroke;
    // With no points the rectangle stays inverted, its left and top beyond its right and bottom.
    EXPECT_EQ(stroke.GetBoundingRect(), (quorvix::InkRect{2147483646, 2147483646, -2147483646, -2147483646}));
    stroke.m_pointArray = {{5, 5}};
    EXPECT_EQ(stroke.GetBoundingRect(), (quorvix::InkRect{4, 4, 6, 6}));
    stroke.m_pointArray = {{10, 20}, {-3, 40}, {7, 1}};
    // The points span x -3 to 10 and y 1 to 40, and widening by one each way gives -4, 0, 11, 41.
    EXPECT_EQ(stroke.GetBoundingRect(), (quorvix::InkRect{-4, 0, 11, 41}));
}

TEST(RefPtr, CopiesMovesAndAssignmentsKeepTheCountBalanced)
{
    int deaths = 0;
    {
        CRefPtr<Probe> first = MakeRef<Probe>(deaths);
        Probe* probe = first.Get();
        EXPECT_EQ(probe->RefCount(), 1);

        CRefPtr<Probe> copy(first);
        EXPECT_EQ(probe->RefCount(), 2);
        CRefPtr<Probe> moved(std::move(copy));
        EXPECT_EQ(probe->RefCount(), 2);
        EXPECT_FALSE(copy);

        // Assigning over a handle lets its old object go.
        CRefPtr<Probe> other = MakeRef<Probe>(deaths);
        // The old object of other had only that handle, so it dies here; probe is now held by
        // first, moved and other.
        other = moved;
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(probe->RefCount(), 3);
        // Self-assignment must not release before it adds a reference, or the count could reach
        // zero and delete the object.
        other = other;
        EXPECT_EQ(probe->RefCount(), 3);

        moved.Reset();
        moved.Reset();
        EXPECT_EQ(probe->RefCount(), 2);
        first = CRefPtr<Probe>();
        EXPECT_EQ(probe->RefCount(), 1);
        EXPECT_EQ(deaths, 1);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(RefPtr, CreatorsHandleLeavesTheListTheOnlyOwner)
{
    int deaths = 0;
    CRefObList list(10);
    Probe* probe = nullptr;
    {
        const CRefPtr<Probe> created = MakeRef<Probe>(deaths);
        probe = created.Get();
        // AddTail takes a reference of its own beside the handle's, giving 2.
        list.AddTail(created.Get());
        EXPECT_EQ(probe->RefCount(), 2);
    }
    EXPECT_EQ(probe->RefCount(), 1);
    EXPECT_EQ(deaths, 0);
    list.RemoveAll();
    EXPECT_EQ(deaths, 1);

    // Never handed to a list: the creator's handle is the last reference.
    {
        const CRefPtr<Probe> alone = MakeRef<Probe>(deaths);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(RefPtr, AdoptingAnObjectTakesAReferenceOfItsOwn)
{
    int deaths = 0;
    CRefObList list(10);
    // The temporary handle lets go at the end of the statement, which leaves the list as the only
    // owner.
    list.AddTail(MakeRef<Probe>(deaths).Get());
    auto position = list.GetHeadPosition();
    {
        // Built from a raw pointer, the handle adds a reference instead of taking over the list's,
        // so RemoveAll cannot delete the object.
        const CRefPtr<Probe> watcher(static_cast<Probe*>(list.GetNext(position)));
        EXPECT_EQ(watcher->RefCount(), 2);
        list.RemoveAll();
        EXPECT_EQ(deaths, 0) << "the watcher still holds it";
    }
    EXPECT_EQ(deaths, 1);
    const CRefPtr<Probe> none(nullptr);
    EXPECT_FALSE(none);
}

}  // namespace
