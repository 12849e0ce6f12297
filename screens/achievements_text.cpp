/*
 * Breaks text into lines measured in the UI font and puts numbers into format strings. wrapText
 * walks the text once: lineEnd picks each cut, skipBlanks moves past the blanks there, and
 * withEllipsis shortens the last line if text remains. fillNumbers stands apart and shares nothing
 * with them.
 */
#include "screens/achievements_text.h"

#include "shell/text.h"

static const char* const ELLIPSIS = "...";

static bool fits(const std::string& text, int width) { return textWidth(text.c_str()) <= width; }

// Where the line that starts at `start` ends: after the most characters that
// fit, pulled back to the last blank when there is one; at least one
// character, so that every line makes progress.
static size_t lineEnd(const std::string& text, size_t start, int width) {
    size_t end = start + 1;
    while (end < text.size() && fits(text.substr(start, end + 1 - start), width)) end++;
    if (end >= text.size()) return text.size();
    if (text[end] == ' ') return end;
    // With room for five characters, "one two" stops at 5, inside "two", and is pulled back to the
    // blank at 3.
    size_t blank = text.rfind(' ', end - 1);
    return blank != std::string::npos && blank > start ? blank : end;
}

static std::string withEllipsis(std::string line, int width) {
    while (!line.empty() && !fits(line + ELLIPSIS, width)) line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + ELLIPSIS;
}

static size_t skipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && text[at] == ' ') at++;
    return at;
}

std::vector<std::string> wrapText(const std::string& text, int width, size_t maxLines) {
    std::vector<std::string> lines;
    size_t start = skipBlanks(text, 0);
    while (start < text.size() && lines.size() < maxLines) {
        size_t end = lineEnd(text, start, width);
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        start = skipBlanks(text, end);
    }
    // Blanks were already skipped, so trailing ones alone add no "..."; with maxLines 0 there is
    // no line to mark.
    if (start < text.size() && !lines.empty()) lines.back() = withEllipsis(lines.back(), width);
    return lines;
}

std::string fillNumbers(const std::string& format, std::initializer_list<long long> numbers) {
    std::string out;
    auto next = numbers.begin();
    for (size_t i = 0; i < format.size(); i++) {
        // Once the numbers run out, a further "%i" is copied as it stands: "%i/%i" with only 3
        // gives "3/%i".
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'i' && next != numbers.end()) {
            out += std::to_string(*next++);
            i++;
        } else {
            out += format[i];
        }
    }
    return out;
}
