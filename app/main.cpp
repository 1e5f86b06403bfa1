#include <cstdio>

int main() {
    std::puts("Fireworks Workshop: engine core only so far.");
    return 0;
}
