/*
 * Gives one fixed answer: keep rendered texts, and keep them encoded.
 */
#include "overlay/text_keeping.h"

TextKeeping textKeeping() { return {true, true}; }
