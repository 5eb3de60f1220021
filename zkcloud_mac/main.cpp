#include <cstdio>

#include "base/Thread.h"

int main() {
    base::Thread::claimMain();
    std::puts("Zelkara: the application shell is not built yet.");
    return 0;
}
