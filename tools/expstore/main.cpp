/*
 * Runs the command on the process's standard streams.
 */
#include <iostream>

#include "tools/expstore/expstore.h"

int main(int argc, char** argv) {
    // Skips argv[0], the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    return runExpstore(args, std::cout, std::cerr);
}
