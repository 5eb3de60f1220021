#include <span>
#include <string>
#include <vector>

#include "base/Thread.h"
#include "ui/Backend.h"
#include "uiNavigation/ZKCloudAppMain.h"

int main(int argc, char** argv) {
    base::Thread::claimMain();
    ZKCloudAppMain::installTerminationSignals();
    // The desktop when a display is present and "--headless" is not given; the headless toolkit otherwise.
    (void)ui::Backend::start(std::span<char* const>(argv, static_cast<std::size_t>(argc)));  // either one serves
    return ZKCloudAppMain::run(std::vector<std::string>(argv, argv + argc));
}
