#pragma once
// The signing process: the places a signing configuration lists, signed one
// after another. It knows the places, which one is pending, what follows a
// signature and what Sign Now does next; the view only shows the pending
// place and the questions. No widget and no file: the view reads the
// configuration and hands the slots over.
#include "SignatureSlot.h"

#include <vector>

namespace quorvix {

class CSigningProcess {
public:
    // What Sign Now does with the process as it stands.
    enum class SignNowStep {
        ReadConfiguration,  // none runs (never started, finished or dropped): read "signatures.xml"
        ShowPending,        // the first place is pending: show it again
        AskHowToGoOn,       // a later place is pending: continue, start again or end
    };

    // Takes the slots of a configuration in place of the process's; the first
    // becomes pending. False, with no process, when there is none.
    bool Begin(std::vector<SignatureSlot> slots);
    // A signature went onto the pending place: the next becomes pending.
    // After the last the process is finished, its slots kept. True when a
    // place is pending now.
    bool Next();
    // Back to the first place, the slots kept (No to Sign Now's question).
    void StartAgain();
    // Ends the process and forgets its slots: Cancel to Sign Now's
    // question, or a place on a page the document lacks.
    void Drop();

    const std::vector<SignatureSlot>& Slots() const { return m_slots; }
    // The pending place's index; -1 while none is pending.
    int CurrentIndex() const { return m_nCurrentSlot; }
    // The pending place; null while none is.
    const SignatureSlot* Current() const;
    // Whether the pending place's page is one of a document's pages.
    bool IsCurrentPageIn(int pageCount) const;
    SignNowStep WhatSignNowDoes() const;

private:
    std::vector<SignatureSlot> m_slots;
    int m_nCurrentSlot = -1;
};

}  // namespace quorvix
