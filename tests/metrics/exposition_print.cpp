// Prints the fixture's exposition, for `promtool check metrics`.
#include <cstdio>

#include "tests/metrics/exposition_fixture.hpp"

int main() {
    const std::string text = vuko::exposition(vuko::fixtureFigures());
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
