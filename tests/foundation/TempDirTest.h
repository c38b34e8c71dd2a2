#ifndef VEK_TESTS_FOUNDATION_TEMPDIRTEST_H
#define VEK_TESTS_FOUNDATION_TEMPDIRTEST_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// A fresh directory under /tmp for each test, removed with its contents at
// the end of the test.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/vek_test_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        if (dir.empty())
            return;
        std::string cmd = "rm -rf '" + dir + "'";
        (void)std::system(cmd.c_str());
    }

    // Writes content to the named file in the directory; returns its path.
    std::string write(const std::string& name, const std::string& content) const {
        std::string path = dir + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        return path;
    }

    // The whole content of a file; empty when it cannot be read.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string dir;
};

#endif
