// The units are part of every stored rectangle and every written position:
// a change would move all of them, so the values are frozen here.
#include "ScreenUnits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

TEST(ScreenUnits, KeepTheirGoldenValues)
{
    EXPECT_EQ(quorvix::kLogPixels, 96);
    EXPECT_EQ(quorvix::kMmPerInch, 25.4);
    EXPECT_EQ(quorvix::kPointsPerInch, 72.0);
    // Bit for bit the factor positions have always been computed with.
    EXPECT_EQ(std::bit_cast<uint64_t>(quorvix::kInchesPerMm), std::bit_cast<uint64_t>(0.03937007874015748));
    EXPECT_EQ(std::bit_cast<uint64_t>(quorvix::kInchesPerMm), 0x3FA42850A142850Au);
}

}  // namespace
