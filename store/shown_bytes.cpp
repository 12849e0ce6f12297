/*
 * Turns any byte string into text that can be printed without control bytes reaching the output.
 * One pass walks the input: plain ASCII and well-formed UTF-8 are copied, while controls and
 * broken bytes become \xNN through the escape helper.
 */
#include "store/shown_bytes.h"

#include <cstdint>

namespace expstore {

static void putEscaped(std::string& out, uint8_t byte) {
    static const char HEX[] = "0123456789ABCDEF";
    out += "\\x";
    out += HEX[byte >> 4];
    out += HEX[byte & 0x0F];
}

// The length of the well-formed UTF-8 character at `at` (shortest form, no
// surrogates, at most U+10FFFF), or 0.
static size_t utf8Length(const std::string& bytes, size_t at) {
    uint8_t lead = uint8_t(bytes[at]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Bytes 0x80 to 0xBF only continue a character, so they give length 0. The size test must come
    // before the loop below, which reads up to length - 1 bytes further on.
    if (length == 0 || lead > 0xF4 || lead == 0xC0 || lead == 0xC1 || at + length > bytes.size()) return 0;
    for (size_t i = 1; i < length; i++)
        if ((uint8_t(bytes[at + i]) & 0xC0) != 0x80) return 0;
    uint8_t second = uint8_t(bytes[at + 1]);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

std::string shownBytes(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        uint8_t byte = uint8_t(bytes[at]);
        if (byte < 0x20 || byte == 0x7F) {
            putEscaped(out, byte);
            at++;
        } else if (byte == '\\') {
            // Doubled, so that a backslash in the input can't be mistaken for the start of an
            // escape.
            out += "\\\\";
            at++;
        } else if (byte < 0x80) {
            out += char(byte);
            at++;
        } else if (size_t length = utf8Length(bytes, at)) {
            // U+0080 to U+009F are the C1 controls, written C2 80 to C2 9F.
            if (byte == 0xC2 && uint8_t(bytes[at + 1]) < 0xA0) {
                putEscaped(out, byte);
                putEscaped(out, uint8_t(bytes[at + 1]));
            } else {
                out.append(bytes, at, length);
            }
            at += length;
        } else {
            // Only one byte is used up: E2 41 gives \xE2, and the A after it is still shown.
            putEscaped(out, byte);
            at++;
        }
    }
    return out;
}

}  // namespace expstore
