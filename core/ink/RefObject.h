#pragma once
// Reference-counted objects and the list that owns them. A stroke lives exactly
// as long as a list holds it: its creator takes a reference, hands it to a list
// (which takes its own) and releases its reference at once.
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvix {

class CRefObject {
public:
    CRefObject() = default;
    CRefObject(const CRefObject&) = delete;
    CRefObject& operator=(const CRefObject&) = delete;

    void AddRef() { ++m_nRefCount; }
    // Returns the new count; the object deletes itself when the last reference goes.
    int Release();
    int RefCount() const { return m_nRefCount; }

protected:
    virtual ~CRefObject() = default;

private:
    int32_t m_nRefCount = 0;
};

// A doubly linked list of CRefObject pointers that holds a reference on each
// element. Nodes come from blocks of m_nBlockSize and freed nodes are reused,
// so adding an element allocates once per block.
class CRefObList {
public:
    struct CNode {
        CNode* pNext = nullptr;
        CNode* pPrev = nullptr;
        CRefObject* data = nullptr;
    };
    using POSITION = CNode*;

    explicit CRefObList(int nBlockSize = 10);
    CRefObList(const CRefObList&) = delete;
    CRefObList& operator=(const CRefObList&) = delete;
    ~CRefObList();

    POSITION AddTail(CRefObject* element);
    void RemoveAll();
    void RemoveAt(POSITION position);
    // From the head, or from the node after start; null when absent.
    POSITION Find(const CRefObject* element, POSITION start = nullptr) const;

    POSITION GetHeadPosition() const { return m_pNodeHead; }
    POSITION GetTailPosition() const { return m_pNodeTail; }
    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    // Walks in insertion order: returns the element at position and moves on.
    CRefObject* GetNext(POSITION& position) const;
    // Number of node blocks currently allocated (freed when the list empties).
    std::size_t BlockCount() const { return m_blocks.size(); }

private:
    CNode* NewNode(CNode* pPrev, CNode* pNext);
    void FreeNode(CNode* pNode);

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int32_t m_nCount = 0;
    CNode* m_pNodeFree = nullptr;
    std::vector<std::unique_ptr<CNode[]>> m_blocks;
    int32_t m_nBlockSize;
};

// Typed form: holds only strokes of the owner's stroke class.
template <class TStroke>
class CTypedRefObList : public CRefObList {
public:
    using CRefObList::CRefObList;
    TStroke* GetNext(POSITION& position) const { return static_cast<TStroke*>(CRefObList::GetNext(position)); }
};

}  // namespace quorvix
