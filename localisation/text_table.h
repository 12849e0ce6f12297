// The game's texts: the language files in "lang", and the lines of the one
// language loaded, looked up by number. A lookup never returns null.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct LanguageEntry {
    std::string name;
    std::string fileName;
    std::string author;
};

class TextTable {
public:
    TextTable();

    int32_t languageCount() const;
    const char* languageName(int32_t i) const;
    const char* languageAuthor(int32_t i) const;
    int32_t currentLanguage() const;
    void load(int32_t i);
    const char* line(int32_t n) const;

private:
    void scanLanguages();
    static std::string readLanguageName(const std::string& fileName);
    static std::string readAuthor(const std::string& fileName);

    char emptyText = 0;
    int32_t current = 0;
    std::vector<LanguageEntry> languages;
    std::vector<std::string> lines;
};

extern TextTable textTable;
