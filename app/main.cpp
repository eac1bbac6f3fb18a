// Fortbreak: the game executable. The application shell takes over here once it exists.
#include <cstdio>

int main() {
    std::puts("Fortbreak: the rules engine is being built; the game window comes with the application shell.");
    return 0;
}
