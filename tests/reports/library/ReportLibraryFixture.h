#ifndef VEK_TESTS_REPORTS_LIBRARY_REPORTLIBRARYFIXTURE_H
#define VEK_TESTS_REPORTS_LIBRARY_REPORTLIBRARYFIXTURE_H

// The report library set up on a scenario of the simulated host. The library
// keeps its state (tree clone, devices by id, selection, last report tree)
// for the process and has no way back to uninitialised, so each test starts
// and ends by building it afresh: the next test sets it up on its own host.

#include <new>
#include <string>

#include "reports/generator/PropertyFactory.h"
#include "reports/library/LibVekSDL.h"
#include "reports/library/SDLGlobals.h"
#include "tests/storage/discovery/DiscoveryTree.h"

namespace ReportTests {

// The state of a library that was never initialised, a running report
// thread joined first, and no report tree.
inline void resetReportLibrary() {
    using VEKSDL_PRIVATE::_SDLGlobals;
    VEKSDL_PRIVATE::SDLGlobals.~_SDLGlobals();
    new (&VEKSDL_PRIVATE::SDLGlobals) _SDLGlobals();
    VEKSDL_PRIVATE::PropertyFactory::ReleaseRoot();
}

class ReportLibraryFixture : public DiscoveryTree::ControllerDiscoveryTree {
protected:
    ReportLibraryFixture() = default;
    explicit ReportLibraryFixture(const std::string& file) : DiscoveryTree::ControllerDiscoveryTree(file) {}

    void SetUp() override {
        DiscoveryTree::ControllerDiscoveryTree::SetUp();
        resetReportLibrary();
        ASSERT_TRUE(VEKSDL::SDLInitialize(false, false, true, nullptr));
    }
    void TearDown() override {
        resetReportLibrary();
        DiscoveryTree::ControllerDiscoveryTree::TearDown();
    }
};

} // namespace ReportTests

#endif
