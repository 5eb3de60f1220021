// The desktop client at rest: the CPU time of the client's process while its company window shows an idle
// page, beside a bare GTK 4 + WebKitGTK program (bench/programs/BareWebView.cpp) showing the same page, each
// for ZK_IDLE_SECONDS (30) under one virtual display (Xvfb). The client is zelkara-demo-user walking the
// demo road against zelkara-local-service up to the company window, then left alone.
//
//     ratio desktop_idle CLIENT/BARE target 1.5              when the bare program uses 0.1 s or more
//     ratio desktop_idle_seconds CLIENT target 0.15          otherwise (CPU seconds in 30 s, scaled)
//     ratio desktop_rss CLIENT/BARE target 1.3               resident size (Rss), page shown
//
// The resident size is Rss of /proc/PID/smaps_rollup (the UI process only: the web processes are the same
// WebKit on both sides), read 5 s after the page is shown; each side is started kRssRuns times and the ratio
// uses the medians. The CPU time is of the first run of each.
//
// CPU time is utime+stime of /proc/PID/stat (every thread of the process, in clock ticks: less than one
// tick reads as one); context switches are voluntary_ctxt_switches of /proc/PID/status.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Ratio.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<pid_t> gStarted;  // the programs started, stopped when the benchmark gives up

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "desktop_idle: %s\n", why.c_str());
    for (pid_t pid : gStarted) kill(pid, SIGKILL);
    std::exit(1);
}

std::string slurp(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A program on PATH, or empty.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return {};
}

struct Child {
    pid_t pid = -1;
    fs::path out;  // its standard output
};

// Starts argv with the environment changed by `set` (an empty value unsets), standard output to `out`
// and standard error to `err`.
Child spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& set, const fs::path& out,
            const fs::path& err) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!set.contains(entry.substr(0, entry.find('=')))) env.push_back(entry);
    }
    for (const auto& [name, value] : set)
        if (!value.empty()) env.push_back(name + "=" + value);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) die("fork failed");
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    gStarted.push_back(pid);
    return {pid, out};
}

bool alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// Waits until the child's output has a line starting with `prefix`; answers that line.
std::string waitForLine(const Child& child, const std::string& prefix, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream lines(slurp(child.out));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0) return line;
        if (!alive(child.pid)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    die(child.out.string() + " shows no line \"" + prefix + "\"; its output:\n" + slurp(child.out));
}

void stop(Child& child) {
    if (child.pid <= 0) return;
    kill(child.pid, SIGTERM);
    for (int i = 0; i < 100 && alive(child.pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (alive(child.pid)) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
    }
    std::erase(gStarted, child.pid);
    child.pid = -1;
}

struct Sample {
    long ticks = 0;          // utime + stime
    long voluntary = 0;      // voluntary context switches
};

Sample sample(pid_t pid) {
    Sample s;
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) die("no /proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> f;
    for (std::string v; fields >> v;) f.push_back(v);
    if (f.size() < 13) die("short /proc/PID/stat");
    s.ticks = std::stol(f[11]) + std::stol(f[12]);  // fields 14 and 15 of the whole line
    std::istringstream status(slurp("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) s.voluntary = std::stol(line.substr(line.find(':') + 1));
    return s;
}

struct Resident {
    double rss = 0;  // MB
    double pss = 0;
};

// Its resident size; its mappings are copied to `smaps` (kept with the programs' output when over target).
Resident resident(pid_t pid, const fs::path& smaps) {
    Resident r;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ofstream(smaps, std::ios::binary) << slurp(proc + "/smaps");
    std::istringstream rollup(slurp(proc + "/smaps_rollup"));
    for (std::string line; std::getline(rollup, line);) {
        double* to = line.rfind("Rss:", 0) == 0 ? &r.rss : line.rfind("Pss:", 0) == 0 ? &r.pss : nullptr;
        if (to) *to = std::stod(line.substr(line.find(':') + 1)) / 1024;
    }
    if (r.rss <= 0) die("no " + proc + "/smaps_rollup");
    return r;
}

constexpr int kRssRuns = 3;
constexpr auto kSettle = std::chrono::seconds(5);  // from the page shown to the resident size read

struct Idle {
    double cpuSeconds = 0;
    double switchesPerSecond = 0;
};

// The child's CPU time and context switches over `seconds`, after a short settling time.
Idle measure(const Child& child, double seconds) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Sample a = sample(child.pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    if (!alive(child.pid)) die(child.out.string() + ": the program ended while measured");
    const Sample b = sample(child.pid);
    const double tick = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return {std::max(static_cast<double>(b.ticks - a.ticks) * tick, tick),
            static_cast<double>(b.voluntary - a.voluntary) / seconds};
}

}  // namespace

int main() {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path build = self.parent_path().parent_path();
    const fs::path client = build / "tests/zelkara-demo-user", service = build / "tests/zelkara-local-service",
                   bare = self.parent_path() / "bare-webview";
    for (const auto& program : {client, service, bare})
        if (access(program.c_str(), X_OK) != 0) die(program.string() + " is not built");
    const char* sourceDir = std::getenv("ZK_SOURCE_DIR");
    const fs::path resources = sourceDir ? fs::path(sourceDir) / "resources" : build.parent_path() / "resources";
    const std::string xvfb = onPath("Xvfb");
    if (xvfb.empty()) die("needs Xvfb (scripts/bootstrap installs xvfb)");
    const char* limit = std::getenv("ZK_IDLE_SECONDS");
    const double seconds = limit && std::atof(limit) > 0 ? std::atof(limit) : 30;

    char pattern[] = "/tmp/zk-desktop-idle-XXXXXX";
    if (!mkdtemp(pattern)) die("no temporary folder");
    const fs::path work = pattern;

    // One virtual display for both programs.
    Child display = spawn({xvfb, "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {},
                          work / "display", work / "xvfb.err");
    std::string number;
    for (int i = 0; i < 100 && number.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        number = slurp(work / "display");
        if (!number.empty() && number.back() != '\n') number.clear();
    }
    if (number.empty()) die("Xvfb did not start: " + slurp(work / "xvfb.err"));
    const std::string displayName = ":" + number.substr(0, number.size() - 1);

    // The service reads its demo company from its own folder: the resources folder of the caller is not its.
    Child local = spawn({service.string(), "--ca-file", (work / "ca.pem").string()}, {{"ZK_RESOURCES_DIR", ""}},
                        work / "service.out", work / "service.err");
    (void)waitForLine(local, "ca ", 30);
    std::string url, hosts = "127.0.0.1,localhost";
    {
        std::istringstream lines(slurp(local.out));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("url ", 0) == 0) url = line.substr(4);
            if (line.rfind("host ", 0) == 0) hosts += "," + line.substr(5);
        }
    }
    const std::string port = url.substr(url.rfind(':') + 1);

    // The client's resources with the production authorization server at the local service (as scripts/demo).
    fs::copy(resources, work / "resources", fs::copy_options::recursive);
    std::string config = slurp(work / "resources/Config.json");
    const std::string oauth = "\"https://oauth.zelkara-online.example\"";
    if (auto at = config.find(oauth); at != std::string::npos) config.replace(at, oauth.size(), "\"" + url + "\"");
    std::ofstream(work / "resources/Config.json", std::ios::binary | std::ios::trunc) << config;

    const std::map<std::string, std::string> desktop = {
        {"DISPLAY", displayName}, {"WAYLAND_DISPLAY", ""}, {"GDK_BACKEND", "x11"}, {"GSK_RENDERER", "cairo"},
        {"GDK_DEBUG", "gl-disable"}, {"NO_AT_BRIDGE", "1"}, {"GTK_A11Y", "none"}, {"GSETTINGS_BACKEND", "memory"},
        // As root in a container WebKit's web-process sandbox cannot start; the benchmark's own processes only.
        {"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1"}, {"DBUS_SESSION_BUS_ADDRESS", ""},
    };
    auto homeFor = [&](const std::string& name) {
        const fs::path home = work / ("home-" + name);
        fs::create_directories(home / "run");
        fs::permissions(home / "run", fs::perms::owner_all);
        std::map<std::string, std::string> env = desktop;
        env.insert({{"HOME", home.string()}, {"XDG_RUNTIME_DIR", (home / "run").string()}, {"XDG_DATA_HOME", ""},
                    {"XDG_CONFIG_HOME", ""}, {"XDG_CACHE_HOME", ""}});
        return env;
    };

    auto clientEnv = homeFor("client");
    clientEnv.insert({{"ZK_RESOURCES_DIR", (work / "resources").string()}, {"ZK_PRODUCTION_BASE_URL", url + "/"},
                      {"ZK_EXTRA_CA_FILE", (work / "ca.pem").string()}, {"ZK_DEMO_SERVICE_PORT", port},
                      {"https_proxy", "http://127.0.0.1:9"}, {"http_proxy", "http://127.0.0.1:9"},
                      {"no_proxy", hosts}, {"ZK_DEMO_IDLE_AFTER", "company-window"}});
    std::vector<double> clientRss, clientPss, bareRss, barePss;
    Idle ours, theirs;
    for (int run = 0; run < kRssRuns; ++run) {
        fs::remove_all(work / "home-client");  // each run from a fresh home, as the first
        (void)homeFor("client");
        const std::string name = "client-" + std::to_string(run);
        Child zelkara = spawn({client.string()}, clientEnv, work / (name + ".out"), work / (name + ".err"));
        (void)waitForLine(zelkara, "== idle", 300);
        std::this_thread::sleep_for(kSettle);
        const Resident size = resident(zelkara.pid, work / ("smaps-" + name));
        if (run == 0) ours = measure(zelkara, seconds);
        clientRss.push_back(size.rss);
        clientPss.push_back(size.pss);
        stop(zelkara);
    }

    for (int run = 0; run < kRssRuns; ++run) {
        fs::remove_all(work / "home-bare");
        Child baseline = spawn({bare.string(), url + "/app/homepage", (work / "ca.pem").string()}, homeFor("bare"),
                               work / "bare.out", work / "bare.err");
        (void)waitForLine(baseline, "loaded Home", 120);  // the demo company's home page, as the client shows it
        std::this_thread::sleep_for(kSettle);
        const Resident size = resident(baseline.pid, work / ("smaps-bare-" + std::to_string(run)));
        if (run == 0) theirs = measure(baseline, seconds);
        bareRss.push_back(size.rss);
        barePss.push_back(size.pss);
        stop(baseline);
    }
    stop(local);
    stop(display);

    std::printf("idle %.0f s: client %.3f s CPU, %.0f voluntary context switches/s; bare WebKitGTK %.3f s CPU, %.0f/s\n",
                seconds, ours.cpuSeconds, ours.switchesPerSecond, theirs.cpuSeconds, theirs.switchesPerSecond);
    const double scale = 30 / seconds;  // the absolute target is per 30 s
    bool ok;
    if (theirs.cpuSeconds * scale >= 0.1) {
        ok = bench::printRatio(stdout, "desktop_idle", ours.cpuSeconds / theirs.cpuSeconds, 1.5);
    } else {
        ok = bench::printRatio(stdout, "desktop_idle_seconds", ours.cpuSeconds * scale, 0.15);
    }
    const double ourRss = bench::median(clientRss), theirRss = bench::median(bareRss);
    auto list = [](const std::vector<double>& mb) {
        std::string text;
        for (double v : mb) text += (text.empty() ? "" : " ") + std::to_string(static_cast<int>(std::lround(v)));
        return text;
    };
    std::printf("resident Rss MB by run: client %s; bare %s\n", list(clientRss).c_str(), list(bareRss).c_str());
    std::printf("resident (median of %d): client Rss %.1f MB, Pss %.1f MB; bare WebKitGTK Rss %.1f MB, Pss %.1f MB\n",
                kRssRuns, ourRss, bench::median(clientPss), theirRss, bench::median(barePss));
    ok = bench::printRatio(stdout, "desktop_rss", ourRss / theirRss, 1.3) && ok;
    std::error_code ec;
    if (ok) fs::remove_all(work, ec);
    else std::printf("the programs' output: %s\n", work.c_str());
    return 0;
}
