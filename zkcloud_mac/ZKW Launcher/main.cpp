#include <cstdio>

int main() {
    std::puts("ZKW Launcher: not built yet.");
    return 0;
}
