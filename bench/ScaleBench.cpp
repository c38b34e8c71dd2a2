// The console at scale: for each generated host (controllers x drives, by
// default 1x128 4x128 8x256 16x512), in a process of its own,
//  - the console's start-up plus "ctrl all show config" through a counting
//    seam: commands sent against the distinct reads they needed, and the
//    wall time against a bare replay of the same commands to the emulator;
//  - "ctrl all diag file=<dir>/report.zip": its wall time, the commands it
//    sent (counted, not kept), the peak memory (RSS) of the process, the
//    text its members hold per second, and its time against "gzip -6"
//    compressing those members;
// then a table with the growth factor of each figure per doubling of the
// drives. --keep leaves the archives in the directory. Build it by hand
// on an optimized build (-DVEK_BENCH=ON).
//
//   bench_scale [--timeout=SECONDS] [--dir=DIRECTORY] [--keep] [CxD ...]

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/CountingSeam.h"
#include "bench/GeneratedHost.h"
#include "cli/console/ConsoleMain.h"
#include "foundation/Zip.h"

namespace {

struct Size {
    std::size_t controllers;
    std::size_t drives;
    std::size_t total() const { return controllers * drives; }
    std::string text() const { return std::to_string(controllers) + "x" + std::to_string(drives); }
};

// What a measuring process hands back through its pipe.
struct Figures {
    int exitCode = -1;
    std::size_t sent = 0;
    std::size_t distinct = 0;
    double wallMs = 0;
    double replayMs = 0;
};

struct Outcome {
    bool finished = false;  // false: failed to run, or stopped at the timeout
    Figures figures;
    long peakKiB = 0;
};

double Milliseconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

int RunConsole(const std::vector<std::string>& words) {
    std::vector<std::string> args = words;
    args.insert(args.begin(), "vekcli-sim");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    return VEKCLI::Main(static_cast<int>(args.size()), argv.data());
}

// Runs in the measuring process: the console on a generated host of the
// size, through the counting seam; replays what it sent when asked to.
Figures Measure(const Size& size, const std::vector<std::string>& command, const std::string& dir, bool replay) {
    Figures f;
    Sim::Scenario scenario;
    std::string error;
    if (!Sim::Scenario::Parse(Bench::GeneratedHost(size.controllers, size.drives), scenario, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return f;
    }
    Sim::Host host(scenario);
    host.SetLockDirectory(dir + "/");
    host.Install();
    Bench::CountingSeam seam(host);
    seam.keep = replay;
    Core::SysMod::Host::Seam* previous = Core::SysMod::Host::InstallHost(&seam);
    host.Controllers().ClearHistory();

    const auto start = std::chrono::steady_clock::now();
    f.exitCode = RunConsole(command);
    f.wallMs = Milliseconds(start);
    Core::SysMod::Host::InstallHost(previous);

    f.sent = seam.commands;
    if (!replay)
        return f;
    f.distinct = Bench::Distinct(seam.recorded).size();
    const auto replayStart = std::chrono::steady_clock::now();
    Bench::Replay(host, seam.recorded);
    f.replayMs = Milliseconds(replayStart);
    return f;
}

// Measures in a child process, so that each run has its own peak memory
// and its own process-wide state; stops it after the timeout.
Outcome InChild(const Size& size, const std::vector<std::string>& command, const std::string& dir, bool replay,
                unsigned timeoutSeconds) {
    Outcome outcome;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return outcome;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
        return outcome;
    if (child == 0) {
        close(pipeEnds[0]);
        // What the console prints is not measured.
        std::FILE* null = std::freopen("/dev/null", "w", stdout);
        (void)null;
        const Figures f = Measure(size, command, dir, replay);
        const ssize_t written = write(pipeEnds[1], &f, sizeof f);
        _exit(written == static_cast<ssize_t>(sizeof f) ? 0 : 1);
    }
    close(pipeEnds[1]);
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child)
            break;
        if (done < 0) {
            close(pipeEnds[0]);
            return outcome;
        }
        if (Milliseconds(start) > timeoutSeconds * 1000.0) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            close(pipeEnds[0]);
            outcome.peakKiB = usage.ru_maxrss;
            return outcome;
        }
        usleep(20000);
    }
    Figures f;
    const ssize_t got = read(pipeEnds[0], &f, sizeof f);
    close(pipeEnds[0]);
    outcome.peakKiB = usage.ru_maxrss;
    outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == static_cast<ssize_t>(sizeof f);
    outcome.figures = f;
    return outcome;
}

bool ParseSize(const std::string& text, Size& size) {
    unsigned long c = 0, d = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%lux%lu%c", &c, &d, &tail) != 2 || c == 0 || c > 64 || d == 0 || d > 1024)
        return false;
    size.controllers = c;
    size.drives = d;
    return true;
}

// The factor by which a figure grows per doubling of the drives, from the
// previous size to this one; empty for the first size or a missing figure.
std::string Growth(double previous, double current, std::size_t previousDrives, std::size_t drives) {
    if (previous <= 0 || current <= 0 || previousDrives == 0 || drives <= previousDrives)
        return "";
    const double doublings = std::log2(static_cast<double>(drives) / static_cast<double>(previousDrives));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::pow(current / previous, 1.0 / doublings));
    return text;
}

// Anonymous pages, unmapped when it goes.
struct Pages {
    explicit Pages(std::size_t size) : size(size) {
        if (size == 0)
            return;
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        at = mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
    }
    ~Pages() {
        if (at != nullptr)
            munmap(at, size);
    }
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;
    char* at = nullptr;
    std::size_t size;
};

// The members of an archive written out to a folder; their total size,
// 0 when the archive cannot be read.
std::size_t ExtractMembers(const std::string& archive, const std::string& folder, std::vector<std::string>& files) {
    void* unzip = Common::Compression::UnZipOpen(archive.c_str());
    if (!unzip)
        return 0;
    Common::list<std::string> names;
    Common::Compression::UnZipListFiles(unzip, names);
    std::size_t total = 0;
    int n = 0;
    for (const std::string& name : names) {
        unsigned long size = 0;
        if (!Common::Compression::UnZipTell(unzip, name.c_str(), &size))
            continue;
        // In pages of its own: a large block from malloc would raise its
        // thresholds in this process, and every later child would inherit
        // them and keep more memory than a fresh process does.
        Pages bytes(size);
        const Common::Compression::_ZipDataStream into(bytes.at, static_cast<unsigned>(size));
        if (size > 0 && (bytes.at == nullptr || !Common::Compression::UnZipReadExact(unzip, name.c_str(), into)))
            continue;
        const std::string file = folder + "/member" + std::to_string(n++);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out)
            continue;
        std::fwrite(bytes.at, 1, size, out);
        std::fclose(out);
        files.push_back(file);
        total += size;
    }
    Common::Compression::UnZipClose(unzip);
    return total;
}

// The archive's text in bytes and the milliseconds "gzip -6" takes to
// compress its members one after another (0 without gzip).
void CompressionFloor(const std::string& archive, const std::string& dir, std::size_t& bytes, double& gzipMs) {
    bytes = 0;
    gzipMs = 0;
    const std::string folder = dir + "/members";
    if (mkdir(folder.c_str(), 0700) != 0)
        return;
    std::vector<std::string> files;
    bytes = ExtractMembers(archive, folder, files);
    std::string command = "gzip -6 -c";
    for (const std::string& f : files)
        command += " '" + f + "'";
    command += " >/dev/null 2>&1";
    if (!files.empty() && std::system("command -v gzip >/dev/null 2>&1") == 0) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) == 0)
            gzipMs = Milliseconds(start);
    }
    for (const std::string& f : files)
        unlink(f.c_str());
    rmdir(folder.c_str());
}

std::string Seconds(const Outcome& o, double ms) {
    if (!o.finished)
        return "timeout";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ms / 1000.0);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    unsigned timeoutSeconds = 900;
    std::string dir;
    bool keep = false;
    std::vector<Size> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        Size size;
        if (arg.compare(0, 10, "--timeout=") == 0) {
            timeoutSeconds = static_cast<unsigned>(std::strtoul(arg.c_str() + 10, nullptr, 10));
        } else if (arg.compare(0, 6, "--dir=") == 0) {
            dir = arg.substr(6);
        } else if (arg == "--keep") {
            keep = true;
        } else if (ParseSize(arg, size)) {
            sizes.push_back(size);
        } else {
            std::fprintf(stderr, "usage: %s [--timeout=SECONDS] [--dir=DIRECTORY] [--keep] [CxD ...]\n", argv[0]);
            return 2;
        }
    }
    if (sizes.empty())
        sizes = {{1, 128}, {4, 128}, {8, 256}, {16, 512}};
    if (dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vek-scale-XXXXXX";
        if (mkdtemp(&pattern[0]) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = pattern;
    }

    struct Row {
        Size size;
        Outcome show, diag;
        std::size_t textBytes = 0;
        double gzipMs = 0;
    };
    std::vector<Row> rows;
    for (const Size& size : sizes) {
        std::fprintf(stderr, "%s: ctrl all show config\n", size.text().c_str());
        Row row{size, InChild(size, {"ctrl", "all", "show", "config"}, dir, true, timeoutSeconds), Outcome()};
        std::fprintf(stderr, "%s: ctrl all diag\n", size.text().c_str());
        const std::string report = dir + "/report-" + size.text() + ".zip";
        row.diag = InChild(size, {"ctrl", "all", "diag", "file=" + report}, dir, false, timeoutSeconds);
        if (row.diag.finished)
            CompressionFloor(report, dir, row.textBytes, row.gzipMs);
        if (!keep)
            unlink(report.c_str());
        rows.push_back(row);
    }

    std::printf("| host | drives | sent | distinct reads | sent/distinct | start + show config (s) | bare replay (ms) | "
                "show/replay | growth | show peak RSS (MiB) | diag (s) | growth | diag commands | growth | text (MB) | MB/s | gzip -6 (s) | diag/gzip | "
                "diag peak RSS (MiB) | growth |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const Figures& s = r.show.figures;
        const Row* p = i > 0 ? &rows[i - 1] : nullptr;
        const std::size_t pd = p ? p->size.total() : 0;
        auto shown = [](const Outcome& o) { return o.finished ? o.figures.wallMs : 0.0; };
        char ratio[32] = "", speed[32] = "";
        if (r.show.finished && s.distinct > 0)
            std::snprintf(ratio, sizeof ratio, "%.2f", static_cast<double>(s.sent) / static_cast<double>(s.distinct));
        if (r.show.finished && s.replayMs > 0)
            std::snprintf(speed, sizeof speed, "%.1f", s.wallMs / s.replayMs);
        const double rss = r.diag.peakKiB / 1024.0;
        char replayed[32] = "";
        if (r.show.finished)
            std::snprintf(replayed, sizeof replayed, "%.1f", s.replayMs);
        char text[32] = "", rate[32] = "", gzip[32] = "", versus[32] = "";
        if (r.diag.finished && r.textBytes > 0) {
            std::snprintf(text, sizeof text, "%.1f", r.textBytes / 1e6);
            std::snprintf(rate, sizeof rate, "%.1f", r.textBytes / 1e3 / r.diag.figures.wallMs);
        }
        if (r.diag.finished && r.gzipMs > 0) {
            std::snprintf(gzip, sizeof gzip, "%.2f", r.gzipMs / 1000.0);
            std::snprintf(versus, sizeof versus, "%.1f", r.diag.figures.wallMs / r.gzipMs);
        }
        char commands[32] = "";
        if (r.diag.finished)
            std::snprintf(commands, sizeof commands, "%zu", r.diag.figures.sent);
        auto sent = [](const Outcome& o) { return o.finished ? static_cast<double>(o.figures.sent) : 0.0; };
        std::printf("| %s | %zu | %zu | %zu | %s | %s | %s | %s | %s | %.0f | %s | %s | %s | %s | %s | %s | %s | %s | %.0f%s | %s |\n",
                    r.size.text().c_str(),
                    r.size.total(), s.sent, s.distinct, ratio, Seconds(r.show, s.wallMs).c_str(),
                    replayed, speed,
                    p ? Growth(shown(p->show), shown(r.show), pd, r.size.total()).c_str() : "",
                    r.show.peakKiB / 1024.0, Seconds(r.diag, r.diag.figures.wallMs).c_str(),
                    p ? Growth(shown(p->diag), shown(r.diag), pd, r.size.total()).c_str() : "", commands,
                    p ? Growth(sent(p->diag), sent(r.diag), pd, r.size.total()).c_str() : "", text, rate, gzip,
                    versus, rss,
                    r.diag.finished ? "" : " (at stop)",
                    p && p->diag.finished && r.diag.finished
                        ? Growth(p->diag.peakKiB, r.diag.peakKiB, pd, r.size.total()).c_str()
                        : "");
        if ((r.show.finished && s.exitCode != 0) || (r.diag.finished && r.diag.figures.exitCode != 0))
            std::printf("  (%s: console exit codes %d and %d)\n", r.size.text().c_str(), s.exitCode,
                        r.diag.figures.exitCode);
    }
    if (!keep)
        rmdir(dir.c_str());
    return 0;
}
