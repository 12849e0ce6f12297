/*
 * Both public functions walk the text once, left to right, and ask numberConversionLength at a '%'
 * whether a number starts there. formatNumberLine replaces each conversion it accepts;
 * splitNumberLine instead cuts the text around a single bare one. A sequence it refuses stays in
 * the text as ordinary characters.
 */
#include "game/line_format.h"

#include <cstdio>
#include <cstring>

static const int MAX_DIGITS = 2;

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to MAX_DIGITS digits at `at`; false when there are more.
static bool skipDigits(const char* text, size_t& at) {
    int digits = 0;
    while (isDigit(text[at])) {
        if (++digits > MAX_DIGITS) return false;
        at++;
    }
    return true;
}

// The length of a number conversion starting at the '%' at `start`, or 0
// when the sequence is not one.
static size_t numberConversionLength(const char* text, size_t start) {
    size_t at = start + 1;
    while (text[at] && strchr("-+ 0", text[at])) at++;
    if (!skipDigits(text, at)) return 0;
    if (text[at] == '.') {
        at++;
        if (!skipDigits(text, at)) return 0;
    }
    if (text[at] != 'i' && text[at] != 'd') return 0;
    // For "%05d" the flag loop takes the 0, skipDigits the 5, and the length is 4.
    return at + 1 - start;
}

std::string formatNumberLine(const char* format, int32_t value) {
    std::string result;
    if (!format) return result;
    for (size_t at = 0; format[at];) {
        if (format[at] != '%') {
            result += format[at++];
            continue;
        }
        if (format[at + 1] == '%') {
            result += '%';
            at += 2;
            continue;
        }
        size_t length = numberConversionLength(format, at);
        if (length == 0) {
            result += format[at++];
            continue;
        }
        // The conversion was checked above: only flags, digits and i or d.
        std::string conversion(format + at, length);
        // Width and precision are at most 99, so the longest result, a sign and 99 digits, fits.
        char number[160];
        snprintf(number, sizeof number, conversion.c_str(), int(value));
        result += number;
        at += length;
    }
    return result;
}

bool splitNumberLine(const char* format, std::string& before, std::string& after) {
    if (!format) return false;
    before.clear();
    after.clear();
    std::string* part = &before;
    bool numberSeen = false;
    for (size_t at = 0; format[at];) {
        if (format[at] == '%' && format[at + 1] == '%') {
            *part += '%';
            at += 2;
            continue;
        }
        size_t length = format[at] == '%' ? numberConversionLength(format, at) : 0;
        if (length == 0) {
            *part += format[at++];
            continue;
        }
        // Length 2 is the '%' and its letter alone. A false return can leave text already in
        // before and after.
        if (numberSeen || length != 2) return false;
        numberSeen = true;
        part = &after;
        at += length;
    }
    return numberSeen;
}
