// The speed-ups of the frame, each of which can be switched off again, so
// one run of the benchmark measures a scene with and without it.
#pragma once

struct Lever {
    const char* name;
    const char* what;
    void (*set)(bool on);
};

extern const Lever benchLevers[];
extern const int benchLeverCount;

void setAllLevers(bool on);
// Switches off the levers named in a comma-separated list ("all" for every
// one); false for a name that is no lever.
bool switchOffLevers(const char* names);
