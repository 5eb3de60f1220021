#include <cstdio>
#include <span>

#include "base/Thread.h"
#include "ui/Backend.h"

int main(int argc, char** argv) {
    base::Thread::claimMain();
    // The desktop when a display is present and "--headless" is not given; the headless toolkit otherwise.
    (void)ui::Backend::start(std::span<char* const>(argv, static_cast<std::size_t>(argc)));  // either one serves
    std::puts("Zelkara: the application shell is not built yet.");
    return 0;
}
