/*
 * Checks how many structures and members are registered once the catalogue is in place.
 */
#include "command/payload/Catalogue.h"
#include <gtest/gtest.h>
TEST(X, Y) { Payload::EnsureCatalogueRegistered(); EXPECT_EQ(structureRegistry().structureInstanceCount, 160u); EXPECT_EQ(structureRegistry().memberInstanceCount, 1608u);}
