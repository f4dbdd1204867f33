// The signing process without a window: which place is pending after each
// step the user takes, what Sign Now does then, and which places lie on the
// document's pages.
#include "SigningProcess.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using quorvix::CSigningProcess;
using quorvix::SignatureSlot;
using Step = CSigningProcess::SignNowStep;

// Three slots whose last field is the page, 1 to 3; the index expected after each step points into
// this list.
const std::vector<SignatureSlot> kThree = {{10, 10, 40, 20, 1}, {10, 50, 40, 20, 2}, {10, 90, 40, 20, 3}};

// StartAgain and Drop return nothing; the other operations report a bool that each step checks.
enum class Op { BeginThree, BeginNone, Next, StartAgain, Drop };

// `index` -1 means no place is pending; `slots` is how many places the process still holds.
struct Expect {
    Op op;
    bool result;  // of Begin and Next; ignored for the others
    int index;
    size_t slots;
    Step signNow;
};

TEST(SigningProcess, MovesFromPlaceToPlaceAndTellsSignNowWhatToDo)
{
    struct Case {
        const char* what;
        std::vector<Expect> steps;
    };
    // After the last place, Next returns false and drops the index to -1 but keeps the three
    // slots. StartAgain brings back index 0, Drop clears the slots, and a new Begin replaces
    // whatever process was under way.
    const Case cases[] = {
        {"three places signed in turn",
         {{Op::BeginThree, true, 0, 3, Step::ShowPending},
          {Op::Next, true, 1, 3, Step::AskHowToGoOn},
          {Op::Next, true, 2, 3, Step::AskHowToGoOn},
          {Op::Next, false, -1, 3, Step::ReadConfiguration},
          // Finished: a further signature moves nothing.
          {Op::Next, false, -1, 3, Step::ReadConfiguration}}},
        {"a configuration without places",
         {{Op::BeginNone, false, -1, 0, Step::ReadConfiguration},
          {Op::Next, false, -1, 0, Step::ReadConfiguration},
          {Op::StartAgain, false, -1, 0, Step::ReadConfiguration}}},
        {"started again from the third place",
         {{Op::BeginThree, true, 0, 3, Step::ShowPending},
          {Op::Next, true, 1, 3, Step::AskHowToGoOn},
          {Op::Next, true, 2, 3, Step::AskHowToGoOn},
          {Op::StartAgain, false, 0, 3, Step::ShowPending},
          {Op::Next, true, 1, 3, Step::AskHowToGoOn}}},
        {"dropped on the second place",
         {{Op::BeginThree, true, 0, 3, Step::ShowPending},
          {Op::Next, true, 1, 3, Step::AskHowToGoOn},
          {Op::Drop, false, -1, 0, Step::ReadConfiguration},
          {Op::Next, false, -1, 0, Step::ReadConfiguration}}},
        {"a new configuration in the middle of a process",
         {{Op::BeginThree, true, 0, 3, Step::ShowPending},
          {Op::Next, true, 1, 3, Step::AskHowToGoOn},
          {Op::BeginThree, true, 0, 3, Step::ShowPending},
          {Op::BeginNone, false, -1, 0, Step::ReadConfiguration}}},
    };
    // A new process per case, so no case inherits the position left by another.
    for (const Case& c : cases) {
        CSigningProcess process;
        int n = 0;
        for (const Expect& e : c.steps) {
            // Steps are numbered from 1 in the failure trace, so a failing expectation names the
            // case and its step.
            SCOPED_TRACE(testing::Message() << c.what << ", step " << ++n);
            bool result = false;
            switch (e.op) {
                case Op::BeginThree:
                    result = process.Begin(kThree);
                    break;
                case Op::BeginNone:
                    result = process.Begin({});
                    break;
                case Op::Next:
                    result = process.Next();
                    break;
                case Op::StartAgain:
                    process.StartAgain();
                    break;
                case Op::Drop:
                    process.Drop();
                    break;
            }
            // `result` stays false for StartAgain and Drop, so comparing it would test nothing.
            if (e.op != Op::StartAgain && e.op != Op::Drop) {
                EXPECT_EQ(result, e.result);
            }
            EXPECT_EQ(process.CurrentIndex(), e.index);
            EXPECT_EQ(process.Slots().size(), e.slots);
            EXPECT_EQ(process.WhatSignNowDoes(), e.signNow);
            // The pending place is the slot at the index, or none.
            const SignatureSlot* pending = process.Current();
            if (e.index < 0) {
                EXPECT_EQ(pending, nullptr);
            } else {
                ASSERT_NE(pending, nullptr);
                EXPECT_EQ(*pending, kThree[size_t(e.index)]);
            }
        }
    }
}

TEST(SigningProcess, APlaceCountsOnlyOnAPageTheDocumentHas)
{
    struct Case {
        int page;
        bool inFive;
    };
    // Only pages 1 to 5 lie in a five-page document; 0, 6, negatives and both integer limits must
    // all be rejected without overflow.
    const Case cases[] = {{1, true},   {5, true},        {0, false},      {6, false},
                          {-1, false}, {INT_MAX, false}, {INT_MIN, false}};
    for (const Case& c : cases) {
        CSigningProcess process;
        process.Begin({{10, 10, 40, 20, c.page}});
        EXPECT_EQ(process.IsCurrentPageIn(5), c.inFive) << c.page;
        // A document of zero pages holds no place, whatever the slot's page.
        EXPECT_FALSE(process.IsCurrentPageIn(0)) << c.page;
    }
    // No pending place: nothing lies anywhere.
    CSigningProcess finished;
    finished.Begin({{10, 10, 40, 20, 1}});
    finished.Next();
    EXPECT_FALSE(finished.IsCurrentPageIn(5));
}

}  // namespace
