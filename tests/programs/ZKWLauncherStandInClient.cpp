// Plays the client for the launcher's tests. Started with "--hold-lock" it holds the client's
// single-instance lock until it is ended; otherwise it writes what it was started with to the file named
// by ZK_STANDIN_RECORD and quits: one "arg=" line per argument, "env=" with ZKOpenedByLauncher (or
// "(none)") and "marker=" with the launcher's marker as found at start (or "(none)").
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Files.h"
#include "base/Paths.h"
#include "sys/SingleInstanceLock.h"

int main(int argc, char** argv) {
    const char* record = std::getenv("ZK_STANDIN_RECORD");
    if (!record) return 2;
    if (argc == 2 && std::strcmp(argv[1], "--hold-lock") == 0) {
        auto lock = sys::SingleInstanceLock::acquire("com.zelkara.desktop");
        if (!lock) return 3;
        if (!base::Files::writeAtomically(record, base::Data::fromString("holding\n"))) return 4;
        for (;;) ::pause();
    }
    std::string text;
    for (int i = 1; i < argc; ++i) text += std::string("arg=") + argv[i] + "\n";
    const char* env = std::getenv("ZKOpenedByLauncher");
    text += std::string("env=") + (env ? env : "(none)") + "\n";
    auto marker = base::Files::readFile(base::Paths::sharedGroupContainer() + "/launcher.txt");
    text += "marker=" + (marker ? marker->toString() : std::string("(none)")) + "\n";
    return base::Files::writeAtomically(record, base::Data::fromString(text)) ? 0 : 5;
}
