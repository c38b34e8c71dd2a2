// The browsing layer starts once per program, before the first test, on the
// built tree's host: what start-up did (its log, the root's id, the first
// clear) is the same whichever test runs first.

#include "tests/browsing/BrowsingTree.h"

namespace {

class StartedLayer : public ::testing::Environment {
public:
    void SetUp() override { BrowsingTree::process(); }
};

::testing::Environment* const kStartedLayer = ::testing::AddGlobalTestEnvironment(new StartedLayer);

} // namespace
