// The screw-alien option bar: what it shows, what it sends to the tool and what it stores.

#include <gtest/gtest.h>

TEST(ScrewAlienOptionsPlaceholder, Builds) {}
