#include <cstdio>

#include "base/Thread.h"

int main() {
    base::Thread::claimMain();
    std::puts("ZKW Launcher: not built yet.");
    return 0;
}
