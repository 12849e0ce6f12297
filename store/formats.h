// The byte formats of the store's files: one reader and one writer for each,
// little-endian, byte by byte. Shared by the store, the expstore tool and the
// tests, so all of them agree on what the card holds. No file access here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace expstore {

const int MAX_ACHIEVEMENT_ID = 50;
const int MAX_GAME_POINTS = 1000;
const int ICON_SIDE = 24;

const size_t SUMMARY_SIZE = 20;
const size_t ACHIEVEMENT_RECORD_SIZE = 16;
const size_t TEXT_RECORD_SIZE = 128;
const size_t TEXT_TITLE_SIZE = 21;        // 20 bytes of text and a zero
const size_t TEXT_DESCRIPTION_SIZE = 101; // 100 bytes of text and a zero
const size_t TEXT_TITLE_OFFSET = 4;
const size_t TEXT_DESCRIPTION_OFFSET = 25;
const size_t TEXT_PADDING_OFFSET = 126;

// Texts on the card are combined with this byte by exclusive or (bytes 4 to
// 125 of every record), so that they are not plain to read. The same mask for
// every record, language and game; applying it twice restores the text.
const unsigned char TEXT_SCRAMBLE_MASK = 0x5A;

// Text lines are read with a 1024-byte buffer: 1023 bytes and a terminator.
const size_t LINE_LIMIT = 1023;

// Bounds on what is read from a card that another program may have filled
// with anything. A game has at most 50 achievements; these leave room. A
// records or texts file beyond its bound counts as unreadable, so that it is
// never rewritten with only the part that was read. Of a longer "exp.cfg"
// the lines within the bound count.
const size_t MAX_ACHIEVEMENT_FILE = 65536 * ACHIEVEMENT_RECORD_SIZE;
const size_t MAX_TEXTS_FILE = 8192 * TEXT_RECORD_SIZE;
const size_t MAX_CONFIG_FILE = 64 * 1024;

struct ExpSummary {
    int32_t unlockedCount;
    int32_t achievementCount;
    int32_t pointsEarned;
    int32_t pointsTotal;
    int32_t startCount;
};

struct AchievementRecord {
    int32_t id;
    int32_t points;
    int32_t flag;
    int32_t unlocked;
};

// Title and description are always zero-terminated within their fields.
struct TextRecord {
    int32_t id;
    char title[TEXT_TITLE_SIZE];
    char description[TEXT_DESCRIPTION_SIZE];
    unsigned char padding[2];
};

// "exp.summary": the five counters, 4 bytes each. A short file sets only the
// counters it holds whole; the others keep their values.
void parseSummary(const std::string& bytes, ExpSummary& summary);
std::string summaryBytes(const ExpSummary& summary);

// "exp.dat": 16-byte records; a trailing partial record is ignored.
std::vector<AchievementRecord> parseAchievements(const std::string& bytes);
std::string achievementBytes(const std::vector<AchievementRecord>& records);

// The counters of a summary, from records: the achievements (the first
// record of each id 1 to 50), those unlocked, and their points; the start
// count is the one given.
ExpSummary countRecords(const std::vector<AchievementRecord>& records, int32_t startCount);

// The records of `ours` with what `onCard` adds to them: the unlock of a
// record that ours holds locked, and a record that ours does not hold at
// all (the second record of an id matches the second of that id, and so
// on). Unlocking only ever adds, so nothing either side did is lost.
std::vector<AchievementRecord> joinRecords(std::vector<AchievementRecord> ours,
                                           const std::vector<AchievementRecord>& onCard);

// Texts files: 128-byte records with scrambled title and description.
void scrambleTextFields(std::string& recordBytes);
std::vector<TextRecord> parseTexts(const std::string& bytes);
std::string textBytes(const std::vector<TextRecord>& records);
// A record with the first 20 bytes of `title` and the first 100 of
// `description` (either may be null), zero-filled.
TextRecord makeTextRecord(int32_t id, const char* title, const char* description);
// "exp.desc.default" for the empty language, else "exp.desc." + language.
std::string textsFileName(const std::string& language);

// A game's directory key: bytes up to 0x20 dropped, A-Z lowered.
std::string makeGameKey(const std::string& text);

// "exp.title": "title=...\r\n" then "author=...\r\n". Each line fits a
// 100-byte buffer, so a longer title or author is cut (91 and 90 bytes).
std::string gameTitleBytes(const std::string& title, const std::string& author);
struct GameTitle {
    std::string title;
    std::string author;
};
GameTitle parseGameTitle(const std::string& bytes);

// The first line of a text file: the bytes before the first LF, at most
// LINE_LIMIT of them, ending at a zero byte if there is one. Nothing else is
// trimmed (a CR stays).
std::string firstLine(const std::string& bytes);
// The same, false when the first line is longer than the line buffer holds:
// a cut line would name something else.
bool firstWholeLine(const std::string& bytes, std::string& line);

// "exp.cfg": key=value lines; "name" and "lang" count, the last one wins.
struct ProfileConfig {
    std::string name;
    std::string language;
};
ProfileConfig parseProfileConfig(const std::string& bytes);
std::string profileConfigBytes(const std::string& name, const std::string& language);

// A profile name that stays inside the store's root: no "/", not "." or "..".
bool isSafeProfileName(const std::string& name);

// What a writer of "activeexp" and "exp.cfg" may put there so that the
// reader gets it back as it was: a safe profile name of one line, with no
// control bytes; a value of a key of "exp.cfg" with no control bytes and no
// trailing blank, whose line fits the line buffer.
bool isWritableProfileName(const std::string& name);
bool isWritableConfigValue(const std::string& key, const std::string& value);

// Whether `name` is one of the files the store writes in a game's
// directory: "exp.title", "exp.summary", "exp.dat", "exp.lang", a texts
// file, "exp.icon" or an achievement icon "001" to "050".
bool isGameFileName(const std::string& name);

// An achievement icon's file name: the id in three digits, "007".
std::string iconFileName(int32_t id);

// Width and height from a BMP header (offsets 18 and 22); a field the bytes
// do not hold whole is left as it is.
void parseBmpSize(const std::string& bytes, int32_t& width, int32_t& height);
const size_t BMP_SIZE_END = 26;

}  // namespace expstore
