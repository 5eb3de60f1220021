#include <cstdio>

int main() {
    std::puts("Zelkara: the application shell is not built yet.");
    return 0;
}
