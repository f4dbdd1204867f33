/*
 * Keeps the slots of a signing configuration and the index of the pending one, where -1 means none
 * is pending. Begin sets the index to 0, Next moves it forward and sets it to -1 past the last
 * slot, StartAgain returns it to 0, and Drop clears the slots too.
 */
#include "SigningProcess.h"

#include <cstddef>
#include <utility>

namespace quorvix {

bool CSigningProcess::Begin(std::vector<SignatureSlot> slots)
{
    m_slots = std::move(slots);
    m_nCurrentSlot = m_slots.empty() ? -1 : 0;
    return m_nCurrentSlot == 0;
}

bool CSigningProcess::Next()
{
    if (m_nCurrentSlot < 0 || m_slots.empty()) return false;
    ++m_nCurrentSlot;
    if (m_nCurrentSlot < static_cast<int>(m_slots.size())) return true;
    // Past the last slot the process is finished. The slots stay, but WhatSignNowDoes now answers
    // ReadConfiguration because the index is -1.
    m_nCurrentSlot = -1;
    return false;
}

void CSigningProcess::StartAgain()
{
    m_nCurrentSlot = m_slots.empty() ? -1 : 0;
}

void CSigningProcess::Drop()
{
    m_slots.clear();
    m_nCurrentSlot = -1;
}

const SignatureSlot* CSigningProcess::Current() const
{
    if (m_nCurrentSlot < 0 || m_nCurrentSlot >= static_cast<int>(m_slots.size())) return nullptr;
    return &m_slots[static_cast<std::size_t>(m_nCurrentSlot)];
}

bool CSigningProcess::IsCurrentPageIn(int pageCount) const
{
    const SignatureSlot* slot = Current();
    return slot && slot->Page >= 1 && slot->Page <= pageCount;
}

CSigningProcess::SignNowStep CSigningProcess::WhatSignNowDoes() const
{
    if (m_slots.empty() || m_nCurrentSlot < 0) return SignNowStep::ReadConfiguration;
    return m_nCurrentSlot == 0 ? SignNowStep::ShowPending : SignNowStep::AskHowToGoOn;
}

}  // namespace quorvix
