/* Preloaded into a program: its constructor, before the program's main and
 * its own constructors, writes to the file VEKTEST_SEEN_AT_START names the
 * core limit and the dumpable flag it finds ("core <soft> <hard> dumpable
 * <flag>", a limit without bound as "unlimited"), then raises SIGABRT. */

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

static void limitText(char* text, size_t size, rlim_t limit) {
    if (limit == RLIM_INFINITY)
        snprintf(text, size, "unlimited");
    else
        snprintf(text, size, "%llu", (unsigned long long)limit);
}

__attribute__((constructor)) static void abortAtStart(void) {
    const char* path = getenv("VEKTEST_SEEN_AT_START");
    if (path != NULL) {
        struct rlimit core = {0, 0};
        char soft[32] = "?", hard[32] = "?", line[128];
        if (getrlimit(RLIMIT_CORE, &core) == 0) {
            limitText(soft, sizeof soft, core.rlim_cur);
            limitText(hard, sizeof hard, core.rlim_max);
        }
        const int length =
            snprintf(line, sizeof line, "core %s %s dumpable %d\n", soft, hard, prctl(PR_GET_DUMPABLE, 0, 0, 0, 0));
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0 && length > 0) {
            /* A short record fails the test that reads it. */
            const ssize_t written = write(fd, line, (size_t)length);
            (void)written;
        }
        if (fd >= 0)
            close(fd);
    }
    raise(SIGABRT);
}
