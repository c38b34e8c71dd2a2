#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "sim/Host.h"
#include "sim/StateFile.h"

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = "/tmp/vek-sim-state-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path_ = ::mkdtemp(name.data());
    }
    ~TempDir() {
        for (const std::string& n : Names()) ::unlink((path_ + "/" + n).c_str());
        ::rmdir(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(path_.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Spit(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool Increment(Sim::StateFile& file, std::string& error) {
    return file.Update(
        [](nlohmann::json& s) {
            s["counter"] = s.value("counter", 0) + 1;
            return true;
        },
        error);
}

TEST(SimStateFile, SavesAtomicallyAndReloads) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    Sim::StateFile file(path);
    nlohmann::json state;
    std::string error;
    ASSERT_TRUE(file.Load(state, error)) << error;   // no file yet: empty state
    EXPECT_TRUE(state.is_object() && state.empty());

    ASSERT_TRUE(Increment(file, error)) << error;
    ASSERT_TRUE(Increment(file, error)) << error;
    ASSERT_TRUE(Sim::StateFile(path).Load(state, error)) << error;
    EXPECT_EQ(state["counter"], 2);
    // Only the state and its lock remain: the temporary file was renamed.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"state.json", "state.json.lock"}));

    // A change that declines leaves the file as it was.
    std::string before = Slurp(path);
    ASSERT_TRUE(file.Update([](nlohmann::json& s) { s["counter"] = 99; return false; }, error));
    EXPECT_EQ(Slurp(path), before);
}

TEST(SimStateFile, TwoProcessesNeverLoseAnUpdate) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    const int cycles = 150;
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Sim::StateFile file(path);
            std::string error;
            for (int i = 0; i < cycles; ++i)
                if (!Increment(file, error)) ::_exit(1);
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    nlohmann::json state = nlohmann::json::parse(Slurp(path), nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["counter"], 2 * cycles);
}

TEST(SimStateFile, ADamagedFileIsReportedAndKept) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    for (const char* damaged : {"{\"counter\": 3", "", "not json", "[1, 2]"}) {
        SCOPED_TRACE(damaged);
        Spit(path, damaged);
        Sim::StateFile file(path);
        std::string error;
        nlohmann::json state;
        EXPECT_FALSE(file.Load(state, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        error.clear();
        EXPECT_FALSE(Increment(file, error));
        EXPECT_NE(error.find("state file " + path), std::string::npos) << error;
        EXPECT_EQ(Slurp(path), damaged);
    }
}

Sim::Scenario TestScenario() {
    Sim::Scenario s;
    std::string error;
    const char* data = std::getenv("VEK_TEST_DATA");
    EXPECT_TRUE(data);
    EXPECT_TRUE(Sim::Scenario::Load(std::string(data ? data : ".") + "/sim/two-controllers.json", s, error)) << error;
    return s;
}

bool CreateArrayB(Sim::Scenario& s) {
    Sim::Controller& c = s.controllers.at(1);
    Sim::Array b;
    b.id = "A";
    b.drives = {"1E:1:1", "1E:1:2", "1E:1:3"};
    Sim::LogicalDrive ld;
    ld.number = 1;
    ld.raid = "5";
    ld.blocks = 7000000000ull;
    b.logicalDrives.push_back(ld);
    c.arrays.push_back(b);
    c.FindDrive("1E:1:3")->state = "Rebuilding";
    return true;
}

TEST(SimStateFile, AChangeInOneHostIsSeenByTheNext) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    std::string error;
    {
        Sim::Host first(TestScenario());
        ASSERT_TRUE(first.AttachState(path, error)) << error;
        ASSERT_TRUE(first.ChangeModel(CreateArrayB, error)) << error;
        ASSERT_EQ(first.Model().controllers[1].arrays.size(), 1u);
    }
    Sim::Host next(TestScenario());
    EXPECT_TRUE(next.Model().controllers[1].arrays.empty());
    ASSERT_TRUE(next.AttachState(path, error)) << error;
    const Sim::Controller& c = next.Model().controllers[1];
    ASSERT_EQ(c.arrays.size(), 1u);
    EXPECT_EQ(c.arrays[0].drives.size(), 3u);
    ASSERT_NE(c.FindLogicalDrive(1), nullptr);
    EXPECT_EQ(c.FindLogicalDrive(1)->raid, "5");
    EXPECT_EQ(c.FindDrive("1E:1:3")->state, "Rebuilding");
    EXPECT_EQ(next.Model().controllers[0].arrays.size(), 1u);   // the other controller is untouched

    // A change that breaks the configuration is refused and not saved.
    std::string saved = Slurp(path);
    EXPECT_FALSE(next.ChangeModel(
        [](Sim::Scenario& s) {
            s.controllers[1].arrays[0].drives.push_back("9I:9:9");
            return true;
        },
        error));
    EXPECT_NE(error.find("9I:9:9"), std::string::npos) << error;
    EXPECT_EQ(Slurp(path), saved);
    EXPECT_EQ(next.Model().controllers[1].arrays[0].drives.size(), 3u);
}

TEST(SimStateFile, AHostRefusesADamagedStateAndKeepsIt) {
    TempDir dir;
    std::string path = dir.Path() + "/state.json";
    Spit(path, "{\"controllers\": {\"VK16E0D4E5F6\": {\"arrays\": [");
    Sim::Host sim(TestScenario());
    std::string error;
    EXPECT_FALSE(sim.AttachState(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_TRUE(sim.StatePath().empty());
    EXPECT_EQ(Slurp(path), "{\"controllers\": {\"VK16E0D4E5F6\": {\"arrays\": [");

    // Well-formed JSON that does not fit the scenario is refused the same way.
    Spit(path, R"({"controllers": {"VK16E0D4E5F6": {"arrays": [{"id": "A", "drives": ["7I:1:1"]}]}}})");
    error.clear();
    EXPECT_FALSE(sim.AttachState(path, error));
    EXPECT_NE(error.find("7I:1:1"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

} // namespace
