#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "base/Thread.h"
#include "ui/Backend.h"
#include "ui/User.h"
#include "uiNavigation/ZKCloudAppMain.h"

int main(int argc, char** argv) {
    base::keepLargeBlocksMapped();
    base::Thread::claimMain();
    ZKCloudAppMain::installTerminationSignals();
    // The desktop when a display is present and "--headless" is not given; the headless toolkit otherwise.
    auto& backend = ui::Backend::start(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
    // Headless, nobody answers: an alert or panel takes its first button (or is cancelled) and is noted.
    if (!backend.personAnswers())
        ui::User::shared().setUnexpectedHandler([](const std::string& shown) { std::fprintf(stderr, "Unanswered: %s\n", shown.c_str()); });
    ZKCloudAppMain::installClientParts();
    return ZKCloudAppMain::run(std::vector<std::string>(argv, argv + argc));
}
