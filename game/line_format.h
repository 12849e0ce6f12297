// Status-line texts come from the language files, so they are outside input:
// they are never handed to printf as formats. formatNumberLine puts a number
// into such a text the way printf would for the harmless cases.
#pragma once
#include <cstdint>
#include <string>

// Each %i or %d (with flags "-+ 0", a width and a precision of up to two
// digits each) becomes `value`; %% becomes %; any other % sequence is copied
// as it stands.
std::string formatNumberLine(const char* format, int32_t value);
