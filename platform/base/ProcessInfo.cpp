/*
 * Answers questions about the running process and its system from /proc, the C environment,
 * uname() and the os-release file. The arguments and the system version each have an optional
 * override, guarded by lock_, that wins over the system's answer. What is read from the system is
 * not kept, so a repeated call reads it again. The version text is put together by the static
 * overload, which works on plain text through osReleaseFields() and unquote().
 */
#include "base/ProcessInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include "base/Files.h"

extern char** environ;

namespace base {
namespace {

// An os-release value: plain, or in single or double quotes with backslash escapes.
std::string unquote(std::string_view value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return std::string(value);
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash makes the next character literal, so "a\"b" gives a"b. One right before the
        // closing quote has nothing left to escape and is kept as it is.
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

// Splits the text into names and values, one pair per line; a name that comes twice keeps its last
// value. Blank lines, comments and lines with no name before the "=" are skipped.
std::map<std::string, std::string> osReleaseFields(std::string_view text) {
    std::map<std::string, std::string> fields;
    while (!text.empty()) {
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos || equals == 0) continue;
        fields[std::string(line.substr(0, equals))] = unquote(line.substr(equals + 1));
    }
    return fields;
}

}  // namespace

ProcessInfo& ProcessInfo::shared() {
    static ProcessInfo* instance = new ProcessInfo();  // never destroyed: used until the process ends
    return *instance;
}

std::vector<std::string> ProcessInfo::arguments() const {
    {
        std::lock_guard guard(lock_);
        if (arguments_) return *arguments_;
    }
    std::vector<std::string> result;
    auto data = Files::readFile("/proc/self/cmdline");
    if (!data) return result;
    std::string_view rest = data->view();
    // Each argument ends with a NUL, so the loop stops once the rest is empty and adds no extra
    // empty argument at the end. Empty arguments in between are kept.
    while (!rest.empty()) {
        auto nul = rest.find('\0');
        result.emplace_back(rest.substr(0, nul));
        if (nul == std::string_view::npos) break;
        rest.remove_prefix(nul + 1);
    }
    return result;
}

void ProcessInfo::setArguments(std::optional<std::vector<std::string>> arguments) {
    std::lock_guard guard(lock_);
    arguments_ = std::move(arguments);
}

std::map<std::string, std::string> ProcessInfo::environment() const {
    std::map<std::string, std::string> result;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string_view text(*entry);
        auto equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        // emplace() leaves an existing entry alone, so the first of two entries with the same name
        // counts. Only the first "=" splits: "A=b=c" gives A and "b=c".
        result.emplace(std::string(text.substr(0, equals)), std::string(text.substr(equals + 1)));
    }
    return result;
}

int ProcessInfo::processIdentifier() const { return static_cast<int>(::getpid()); }

std::string ProcessInfo::processName() const {
    std::string path(4096, '\0');
    ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length > 0) {
        // readlink() writes no terminating NUL; its result is the length to keep.
        path.resize(static_cast<std::size_t>(length));
        return path.substr(path.find_last_of('/') + 1);
    }
    return program_invocation_short_name;
}

std::string ProcessInfo::operatingSystemVersionString() const {
    {
        std::lock_guard guard(lock_);
        if (osVersion_) return *osVersion_;
    }
    auto release = Files::readFile("/etc/os-release");
    if (!release) release = Files::readFile("/usr/lib/os-release");
    utsname names{};
    std::string kernel = ::uname(&names) == 0 ? names.release : "";
    return operatingSystemVersionString(release ? release->view() : std::string_view(), kernel);
}

void ProcessInfo::setOperatingSystemVersionForTesting(std::optional<std::string> text) {
    std::lock_guard guard(lock_);
    osVersion_ = std::move(text);
}

// A PRETTY_NAME that is not empty wins, then NAME with VERSION_ID. NAME=Foo, VERSION_ID=12 and
// kernel 6.1 give "Foo 12; Linux 6.1"; without a usable name just "Linux 6.1" is left.
std::string ProcessInfo::operatingSystemVersionString(std::string_view osRelease, std::string_view kernelRelease) {
    auto fields = osReleaseFields(osRelease);
    std::string system;
    if (auto it = fields.find("PRETTY_NAME"); it != fields.end() && !it->second.empty()) {
        system = it->second;
    } else if (auto name = fields.find("NAME"); name != fields.end() && !name->second.empty()) {
        system = name->second;
        if (auto version = fields.find("VERSION_ID"); version != fields.end() && !version->second.empty())
            system += " " + version->second;
    }
    std::string kernel = kernelRelease.empty() ? std::string("Linux") : "Linux " + std::string(kernelRelease);
    return system.empty() ? kernel : system + "; " + kernel;
}

}  // namespace base
