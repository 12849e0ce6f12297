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

// Splits a text with one plain %i or %d into what comes before and after the
// number, with each %% made %, so that formatNumberLine(format, value) is
// before, the value in decimal, and after. False for a text with no number,
// more than one, or one with flags, a width or a precision.
bool splitNumberLine(const char* format, std::string& before, std::string& after);
