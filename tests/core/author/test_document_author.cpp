// The author lands in every document written, and signed documents keep it:
// it must never change by accident.
#include "DocumentAuthor.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(DocumentAuthor, StaysAsDocumentsCarryIt)
{
    EXPECT_EQ(std::string_view(quorvix::kDocumentAuthor), "Zelvoran Quorvix");
}
