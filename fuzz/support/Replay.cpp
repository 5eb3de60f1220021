// Replays inputs through a fuzz target without the fuzzing engine: each file runs in a child process with
// a time limit and a heap limit, so a crash, a hang or a runaway allocation fails that file alone.
//
//   zk_fuzz_NAME [--pending FILE] [--timeout SECONDS] [--memory MB] PATH...
//
// The time limit counts the child's processor time, which a machine busy with other work does not
// stretch; a child that waits without using any is ended at ten times the limit of real time.
//
// A PATH is a file or a folder (read recursively). The pending file lists regression inputs whose fix
// has not landed yet, one "<target>/<file> <branch>" a line: those are expected to fail; one that
// passes fails the replay until its line is removed.

#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Fuzz.h"

extern "C" {
// Present when a sanitizer runtime is linked in.
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                                    void (*)(const volatile void*));
__attribute__((weak)) std::size_t __sanitizer_get_allocated_size(const volatile void*);
__attribute__((weak)) void __lsan_do_leak_check();
__attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
}

namespace {

constexpr int kOverMemory = 86;
// The real time a child may take, in multiples of its limit of processor time.
constexpr unsigned kRealTimeFactor = 10;

// Signed: blocks allocated before the hooks were installed are also freed through them, which takes the
// count below zero instead of wrapping it round to "over the limit".
std::atomic<std::int64_t> liveBytes{0};
std::int64_t memoryLimit = 0;

void onMalloc(const volatile void*, std::size_t size) {
    const auto n = static_cast<std::int64_t>(size);
    if (liveBytes.fetch_add(n, std::memory_order_relaxed) + n > memoryLimit) _exit(kOverMemory);
}

void onFree(const volatile void* p) {
    if (p) liveBytes.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}

void limitMemory(std::size_t megabytes) {
    memoryLimit = static_cast<std::int64_t>(megabytes) << 20;
    if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size) {
        __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
        return;
    }
    // Without a sanitizer the address space stands in for the heap (plus room for code and stacks): a
    // loose guard only, which is why the replay tests run in sanitizer builds.
    rlimit r{};
    r.rlim_cur = r.rlim_max = static_cast<rlim_t>(memoryLimit) + (rlim_t{1} << 30);
    setrlimit(RLIMIT_AS, &r);
}

[[noreturn]] void runChild(const std::string& path, unsigned timeout, std::size_t memoryMB, char* argv0) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        _exit(2);
    }
    itimerval cpu{};
    cpu.it_value.tv_sec = static_cast<time_t>(timeout);
    setitimer(ITIMER_PROF, &cpu, nullptr);  // SIGPROF ends the child
    if (LLVMFuzzerInitialize) {
        int argc = 1;
        char* args[] = {argv0, nullptr};
        char** argv = args;
        LLVMFuzzerInitialize(&argc, &argv);
    }
    limitMemory(memoryMB);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (__lsan_do_leak_check) __lsan_do_leak_check();
    std::fflush(nullptr);
    _exit(0);
}

// Waits for the child up to `seconds` of real time, then kills it; false when it had to be killed.
bool waitForChild(pid_t pid, unsigned seconds, int& status) {
    const int handle = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool ended = handle < 0 || seconds == 0;  // without a handle or a limit, wait without limit
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{handle, POLLIN, 0};
        const int n = poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
        if (n > 0) ended = true;
        else if (n < 0 && errno != EINTR) ended = true;  // cannot watch it: wait without limit
    }
    if (handle >= 0) close(handle);
    if (!ended) kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ended;
}

// Empty when the child passed, else what went wrong.
std::string outcome(int status, bool killed, unsigned timeout, std::size_t memoryMB) {
    if (killed) return "did not finish within " + std::to_string(timeout * kRealTimeFactor) + " s";
    if (WIFEXITED(status)) {
        int code = WEXITSTATUS(status);
        if (code == 0) return {};
        if (code == kOverMemory) return "used more than " + std::to_string(memoryMB) + " MB of heap";
        return "exit status " + std::to_string(code);
    }
    if (WIFSIGNALED(status)) {
        int sig = WTERMSIG(status);
        if (sig == SIGPROF) return "used more than " + std::to_string(timeout) + " s of processor time";
        return std::string("killed by signal ") + strsignal(sig);
    }
    return "stopped";
}

// "<folder>/<file>", the form the pending list uses.
std::string shortName(const std::filesystem::path& p) {
    return (p.parent_path().filename() / p.filename()).string();
}

std::map<std::string, std::string> readPending(const std::string& path) {
    std::map<std::string, std::string> pending;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto sp = line.find_first_of(" \t");
        std::string name = line.substr(0, sp);
        std::string note = sp == std::string::npos ? "" : line.substr(line.find_first_not_of(" \t", sp));
        pending[name] = note;
    }
    return pending;
}

int usage() {
    std::fprintf(stderr, "usage: zk_fuzz_NAME [--pending FILE] [--timeout SECONDS] [--memory MB] PATH...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned timeout = 20;
    std::size_t memoryMB = 128;
    std::map<std::string, std::string> pending;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--pending" || arg == "--timeout" || arg == "--memory") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--pending") pending = readPending(value);
            else if (arg == "--timeout") timeout = static_cast<unsigned>(std::stoul(value));
            else memoryMB = std::stoul(value);
            continue;
        }
        if (arg.starts_with("-")) return usage();
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(arg))
                if (e.is_regular_file() && !e.path().filename().string().starts_with(".")) files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            files.emplace_back(arg);
        } else {
            std::fprintf(stderr, "no such input: %s\n", arg.c_str());
            return 2;
        }
    }
    if (files.empty()) return usage();
    std::sort(files.begin(), files.end());

    int failed = 0, expected = 0;
    for (const auto& file : files) {
        auto p = pending.find(shortName(file));
        bool isPending = p != pending.end();
        // A pending input only has to show that it still fails: a shorter time limit keeps a hang cheap.
        const unsigned limit = isPending ? std::min(timeout, 5u) : timeout;
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 1;
        }
        if (pid == 0) {
            // A pending input is known to fail: keep its report out of the log.
            if (isPending && std::freopen("/dev/null", "w", stderr) == nullptr) _exit(2);
            runChild(file.string(), limit, memoryMB, argv[0]);
        }
        int status = 0;
        const bool killed = !waitForChild(pid, limit * kRealTimeFactor, status);
        std::string what = outcome(status, killed, limit, memoryMB);
        if (isPending) {
            if (what.empty()) {
                std::printf("FIXED   %s passes now: remove its line from the pending list\n", file.c_str());
                ++failed;
            } else {
                std::printf("pending %s: %s (until %s)\n", file.c_str(), what.c_str(), p->second.c_str());
                ++expected;
            }
        } else if (!what.empty()) {
            std::printf("FAILED  %s: %s\n", file.c_str(), what.c_str());
            ++failed;
        }
    }
    std::printf("%zu inputs: %zu passed, %d failed, %d pending\n", files.size(), files.size() - failed - expected,
                failed, expected);
    return failed ? 1 : 0;
}
