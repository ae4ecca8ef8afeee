#include <cstdio>

// Start-up of the desktop game. The window and the scenes arrive with the backend.
int main() {
    std::printf("treeline 0.1.0\n");
    return 0;
}
