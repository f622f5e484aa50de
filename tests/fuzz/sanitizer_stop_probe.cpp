// Overflows a signed int on purpose, from a value the compiler cannot know:
// built like the fuzz targets, it must stop at the report (scripts/test.sh
// checks that it does), so that a fuzz run cannot go on past undefined
// behaviour it has found.
#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int start = argc > 1 ? std::atoi(argv[1]) : INT_MAX;
    volatile int value = start;
    value = value + argc;  // INT_MAX + 1
    std::printf("went on past the overflow (%d)\n", value);
    return 0;
}
