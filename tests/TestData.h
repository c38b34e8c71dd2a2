#ifndef VEK_TESTS_TESTDATA_H
#define VEK_TESTS_TESTDATA_H

#include <cstdlib>
#include <string>

// The tests' data folder: $VEK_TEST_DATA when set, else tests/data of the
// source tree the program was built from, so a test finds its files from
// whichever folder it runs in.
inline std::string TestDataDir() {
    const char* data = std::getenv("VEK_TEST_DATA");
    return data && *data ? std::string(data) : std::string(VEK_SOURCE_DIR) + "/tests/data";
}

// A file below the data folder, e.g. TestDataPath("sim/creation.json").
inline std::string TestDataPath(const std::string& relative) {
    return TestDataDir() + "/" + relative;
}

#endif
