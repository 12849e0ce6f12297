// expstore: looks into the achievement store on a card and manages its
// profiles. The command lives in a function so that tests can run it.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// Runs the command with its arguments (without the program name); returns
// the exit status: 0 done, 1 an error, 2 a usage error.
int runExpstore(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
