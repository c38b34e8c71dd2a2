#ifndef VEK_TESTS_COMMON_LOWMEMORYCHILD_H
#define VEK_TESTS_COMMON_LOWMEMORYCHILD_H

// Runs a body in a forked child whose address space is capped a little above
// what it already uses, so that a large allocation fails at once. The child
// exits 0 when the body holds, 1 when it does not, and 3 when an exception
// escapes the body, which in the program would end it.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEK_TESTS_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VEK_TESTS_ADDRESS_SANITIZER 1
#endif

// AddressSanitizer reserves more address space than any cap leaves it.
#ifdef VEK_TESTS_ADDRESS_SANITIZER
#define SKIP_WITHOUT_ADDRESS_SPACE_CAP() GTEST_SKIP() << "AddressSanitizer needs its address space"
#else
#define SKIP_WITHOUT_ADDRESS_SPACE_CAP() static_cast<void>(0)
#endif

namespace LowMemoryChild {

// The bytes of address space the process holds now.
inline unsigned long long AddressSpaceInUse() {
    unsigned long long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    if (std::fscanf(statm, "%llu", &pages) != 1)
        pages = 0;
    std::fclose(statm);
    return pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
}

// The child's wait status.
inline int Run(const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const unsigned long long inUse = AddressSpaceInUse();
        struct rlimit cap;
        cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(inUse + (512ull << 20));
        if (inUse == 0 || ::setrlimit(RLIMIT_AS, &cap) != 0)
            ::_exit(2);
        try {
            ::_exit(body() ? 0 : 1);
        } catch (...) {
            ::_exit(3);
        }
    }
    int status = -1;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return status;
}

// Expects the body to hold in such a child, with nothing escaping it.
inline void ExpectHolds(const std::function<bool()>& body) {
    const int status = Run(body);
    EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
        EXPECT_EQ(0, WEXITSTATUS(status))
            << "1: the body did not hold; 2: no cap could be set; 3: an exception escaped, a crash";
    }
}

} // namespace LowMemoryChild

#endif
