// State text: written to a state file in a private directory and attached
// to a host over the fixed scenario, as the host loads its state.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "sim/host/Host.h"
#include "tests/fuzz/FixedScenario.h"

namespace {

// Names the state file that every input of the process reuses, and removes it with its directory
// at normal exit.
struct PrivateDirectory {
    std::string path;
    std::string state;

    PrivateDirectory() {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp writes the final name over the X's, so it needs a writable string. An unset or
        // empty TMPDIR falls back to /tmp.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vek-state-fuzz-XXXXXX";
        if (!::mkdtemp(&pattern[0])) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
        state = path + "/state.json";
    }
    // rmdir takes only an empty directory, so the state file and its lock file go first.
    ~PrivateDirectory() {
        ::unlink(state.c_str());
        ::unlink((state + ".lock").c_str());
        ::rmdir(path.c_str());
    }
};

const PrivateDirectory& Directory() {
    static const PrivateDirectory directory;
    return directory;
}

// O_EXCL refuses an existing file, so the previous input's file is unlinked first. A short write
// is continued, and a failed one leaves done below size and returns false.
bool WriteState(const std::string& path, const std::uint8_t* data, std::size_t size) {
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && done == size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = Directory().state;
    if (!WriteState(path, data, size)) {
        std::perror(path.c_str());
        std::abort();
    }
    Sim::Host host(FuzzSupport::FixedScenario());
    std::string error;
    // The result is ignored because rejected state text is an ordinary outcome here.
    host.AttachState(path, error);
    return 0;
}
