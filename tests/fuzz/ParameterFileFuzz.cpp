// A parameter file ("-configfile") merged into a command text, and the
// merged text as the logs show it, secrets masked.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "cli/console/ConsoleMain.h"
#include "core/SecretAttributes.h"

namespace {

// One file of the harness's own, rewritten for every input.
const std::string& FilePath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/vekcli-fuzz-parameters-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd < 0)
            std::abort();
        ::close(fd);
        // The reader's complaints are not what is fuzzed.
        if (!std::freopen("/dev/null", "w", stdout))
            std::abort();
        return std::string(pattern);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = FilePath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
    std::string command = "ctrl slot=\"0\" create type=\"ld\" raid=\"1\" password=\"x\" size=\"max\"";
    VEKCLI::_ReadConfigFile(path, command);
    Core::loggableCommandLine(command);
    Core::ForgetSecretArguments();
    return 0;
}
