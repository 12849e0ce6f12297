// Texts of the achievements screen laid out in the UI font.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

// The text in at most `maxLines` lines no wider than `width` pixels, broken
// at blanks where a line has one and inside a word where it has none. When
// the text needs more lines, the last one ends in "...".
std::vector<std::string> wrapText(const std::string& text, int width, size_t maxLines);

// `format` with each "%i" replaced by the next of `numbers`; nothing else of
// it is interpreted, so a language file cannot make it read or write memory.
std::string fillNumbers(const std::string& format, std::initializer_list<long long> numbers);
