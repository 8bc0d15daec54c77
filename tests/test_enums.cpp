#include <gtest/gtest.h>

#include "Enums.h"

TEST(Enums, Placeholder) { EXPECT_EQ(EnumIndexOf("GameState", "Quit"), 7); }
