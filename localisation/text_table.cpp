#include "localisation/text_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TextTable textTable;

// Lines longer than this end the reading of a language file.
static constexpr size_t MAX_LINE_BYTES = 1023;
// A hostile file must not make the table allocate without end; the game uses
// lines 1 to 46.
static constexpr long MAX_LINE_NUMBER = 9999;

namespace {

struct LanguageLine {
    std::string key;
    std::string value;
};

// Opens a language file; a directory or any other non-file counts as one
// that cannot be opened. Opened without waiting, so that a FIFO in lang/
// cannot hold up the start.
FILE* openLanguageFile(const std::string& fileName) {
    int fd = open(("lang/" + fileName).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    FILE* file = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

// Reads the next line without its line feed. False at the end of the file,
// and at a line too long to read, which ends the file.
bool readLine(FILE* file, std::string& line) {
    line.clear();
    int c;
    while ((c = fgetc(file)) != EOF) {
        if (c == '\n') return true;
        if (line.size() == MAX_LINE_BYTES) return false;
        line.push_back(char(c));
    }
    return !line.empty();
}

// Key: the bytes before the first blank from the second byte on. Value: the
// bytes after it, less the line's last byte (the CR of a CR LF line end).
LanguageLine splitLine(std::string line) {
    size_t zero = line.find('\0');
    if (zero != std::string::npos) line.resize(zero);
    LanguageLine result;
    size_t end = line.empty() ? 0 : line.size() - 1;
    size_t blank = line.size() > 1 ? line.find(' ', 1) : std::string::npos;
    if (blank == std::string::npos) {
        result.key = line;
        result.value = line.substr(0, end);
    } else {
        result.key = line.substr(0, blank);
        result.value = blank + 1 < end ? line.substr(blank + 1, end - blank - 1) : std::string();
    }
    return result;
}

std::string readHeader(const std::string& fileName, const char* keyword) {
    FILE* file = openLanguageFile(fileName);
    if (!file) return "";
    std::string line, result;
    while (readLine(file, line)) {
        LanguageLine parts = splitLine(line);
        if (!parts.key.empty() && parts.key[0] == '@' && parts.key.compare(1, std::string::npos, keyword) == 0) {
            result = parts.value;
            break;
        }
    }
    fclose(file);
    return result;
}

}  // namespace

TextTable::TextTable() { scanLanguages(); }

void TextTable::scanLanguages() {
    DIR* dir = opendir("./lang");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
        LanguageEntry language;
        language.name = readLanguageName(entry->d_name);
        language.fileName = entry->d_name;
        language.author = readAuthor(entry->d_name);
        languages.push_back(language);
    }
    closedir(dir);
    // The listing order differs between file systems; sorting by file name
    // keeps the first language, the default, the same everywhere.
    std::sort(languages.begin(), languages.end(),
              [](const LanguageEntry& a, const LanguageEntry& b) { return a.fileName < b.fileName; });
}

std::string TextTable::readLanguageName(const std::string& fileName) { return readHeader(fileName, "lang"); }

std::string TextTable::readAuthor(const std::string& fileName) { return readHeader(fileName, "author"); }

int32_t TextTable::languageCount() const { return int32_t(languages.size()); }

const char* TextTable::languageName(int32_t i) const {
    if (i < 0 || i >= languageCount()) return &emptyText;
    return languages[i].name.c_str();
}

const char* TextTable::languageAuthor(int32_t i) const {
    if (i < 0 || i >= languageCount()) return &emptyText;
    return languages[i].author.c_str();
}

int32_t TextTable::currentLanguage() const { return current; }

void TextTable::load(int32_t i) {
    if (i < 0 || i >= languageCount()) return;
    FILE* file = openLanguageFile(languages[i].fileName);
    if (!file) return;
    current = i;
    lines.clear();
    std::string line;
    while (readLine(file, line)) {
        LanguageLine parts = splitLine(line);
        if (parts.key.empty() || parts.key[0] != '@' || parts.key == "@lang") continue;
        long n = strtol(parts.key.c_str() + 1, nullptr, 10);
        // Negative and absurd numbers name no line of the game.
        if (n < 0 || n > MAX_LINE_NUMBER) continue;
        if (size_t(n) >= lines.size()) lines.resize(size_t(n) + 1);
        lines[size_t(n)] = parts.value;
    }
    fclose(file);
}

const char* TextTable::line(int32_t n) const {
    if (n < 0 || size_t(n) >= lines.size()) return &emptyText;
    return lines[size_t(n)].c_str();
}
