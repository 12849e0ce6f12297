/*
 * Holds both text-keeping flags, which are replaced together as a pair.
 */
#include "tests/headless/text_keeping_switch.h"

static TextKeeping current = {true, true};

TextKeeping textKeeping() { return current; }

void setTextKeeping(bool keep, bool encode) { current = {keep, encode}; }
