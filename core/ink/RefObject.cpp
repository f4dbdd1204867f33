/*
 * Keeps reference counts for objects and a doubly linked list whose nodes come from pooled blocks.
 * AddTail takes a reference on each element, and RemoveAt or RemoveAll gives it back. Freed nodes
 * go onto a free list, and when the last node is freed every block is dropped.
 */
#include "RefObject.h"

namespace quorvix {

int CRefObject::Release()
{
    // The object deletes itself on the decrement that reaches zero, so the count is kept in a
    // local first; reading the member afterwards would touch freed memory.
    const int32_t count = --m_nRefCount;
    if (count == 0) delete this;
    return count;
}

CRefObList::CRefObList(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CRefObList::~CRefObList()
{
    RemoveAll();
}

CRefObList::POSITION CRefObList::AddTail(CRefObject* element)
{
    CNode* node = NewNode(m_pNodeTail, nullptr);
    node->data = element;
    if (element) element->AddRef();
    if (m_pNodeTail)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    return node;
}

void CRefObList::RemoveAll()
{
    // Detach first: a release may run a destructor that looks at this list.
    CNode* node = m_pNodeHead;
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
    m_pNodeFree = nullptr;
    // The blocks move into this local so the nodes stay valid while the walk below releases
    // elements; they are freed only when the function returns.
    std::vector<std::unique_ptr<CNode[]>> blocks;
    blocks.swap(m_blocks);
    for (; node; node = node->pNext)
        if (node->data) node->data->Release();
}

void CRefObList::RemoveAt(POSITION position)
{
    if (!position) return;
    if (position == m_pNodeHead)
        m_pNodeHead = position->pNext;
    else
        position->pPrev->pNext = position->pNext;
    if (position == m_pNodeTail)
        m_pNodeTail = position->pPrev;
    else
        position->pNext->pPrev = position->pPrev;
    CRefObject* element = position->data;
    FreeNode(position);
    // Release only once the list is consistent again.
    if (element) element->Release();
}

CRefObList::POSITION CRefObList::Find(const CRefObject* element, POSITION start) const
{
    for (CNode* node = start ? start->pNext : m_pNodeHead; node; node = node->pNext)
        if (node->data == element) return node;
    return nullptr;
}

CRefObject* CRefObList::GetNext(POSITION& position) const
{
    CNode* node = position;
    position = node->pNext;
    return node->data;
}

CRefObList::CNode* CRefObList::NewNode(CNode* pPrev, CNode* pNext)
{
    if (!m_pNodeFree) {
        m_blocks.push_back(std::make_unique<CNode[]>(std::size_t(m_nBlockSize)));
        CNode* block = m_blocks.back().get();
        // Threaded in reverse so the free list hands out block[0] first, then block[1], and so on.
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            block[i].pNext = m_pNodeFree;
            m_pNodeFree = &block[i];
        }
    }
    CNode* node = m_pNodeFree;
    m_pNodeFree = node->pNext;
    node->pPrev = pPrev;
    node->pNext = pNext;
    node->data = nullptr;
    ++m_nCount;
    return node;
}

void CRefObList::FreeNode(CNode* pNode)
{
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    --m_nCount;
    // RemoveAt has already unlinked the node, so head and tail are null here and RemoveAll only
    // drops the blocks.
    if (m_nCount == 0) RemoveAll();  // frees the blocks; no element is left to release
}

}  // namespace quorvix
