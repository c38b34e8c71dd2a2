#ifndef VEK_TESTS_COMMON_OTHERPROCESS_H
#define VEK_TESTS_COMMON_OTHERPROCESS_H

// A second process for lock tests: the body runs in a forked child, which
// tells the parent when it is ready and then waits until it is let go.

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class OtherProcess {
public:
    explicit OtherProcess(const std::function<void(OtherProcess&)>& body) {
        if (::pipe(m_up) != 0 || ::pipe(m_down) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_up[0]);
            ::close(m_down[1]);
            body(*this);
            // Skips the normal end: the child's copy of the lock table must not release anything.
            ::_exit(0);
        }
        ::close(m_up[1]);
        ::close(m_down[0]);
    }
    ~OtherProcess() { finish(); }

    // In the child.
    void ready() { char c = 'r'; (void)!::write(m_up[1], &c, 1); }
    void awaitGo() { char c; (void)!::read(m_down[0], &c, 1); }

    // In the parent: true once the child said it is ready.
    bool waitReady() {
        char c;
        return m_pid > 0 && ::read(m_up[0], &c, 1) == 1;
    }
    pid_t pid() const { return m_pid; }
    // Lets the child go on without waiting for it.
    void letGo() {
        if (m_down[1] < 0)
            return;
        // The child may be gone already: no SIGPIPE for the parent.
        struct sigaction ignore, previous;
        std::memset(&ignore, 0, sizeof(ignore));
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &previous);
        char c = 'g';
        (void)!::write(m_down[1], &c, 1);
        ::sigaction(SIGPIPE, &previous, nullptr);
        ::close(m_down[1]);
        m_down[1] = -1;
    }
    // Lets the child go on and returns its wait status.
    int finish() {
        if (m_pid <= 0)
            return m_status;
        letGo();
        ::close(m_up[0]);
        ::waitpid(m_pid, &m_status, 0);
        m_pid = 0;
        return m_status;
    }

private:
    int m_up[2] = {-1, -1};
    int m_down[2] = {-1, -1};
    pid_t m_pid = -1;
    int m_status = -1;
};

#endif
