/*
 * Turns the bytes of the store's files into records and back, in memory and with no state kept
 * between calls. The parsers accept short or damaged input and keep what is whole; the writers
 * build a file's complete content. Achievement records keep their order, duplicates and odd ids,
 * which countRecords and joinRecords then have to deal with. The isWritable checks mirror what
 * firstLine and parseProfileConfig give back, so a change to either reader must be matched there.
 */
#include "store/formats.h"

#include <cstring>
#include <map>
#include <set>

#include "store/little_endian.h"

namespace expstore {

static const size_t TITLE_LINE_BUFFER = 100;

void parseSummary(const std::string& bytes, ExpSummary& summary) {
    // The order here is the order on the card and must stay that of summaryBytes.
    int32_t* fields[] = {&summary.unlockedCount, &summary.achievementCount, &summary.pointsEarned,
                         &summary.pointsTotal, &summary.startCount};
    // A 10-byte file sets the first two counters and leaves the other three alone.
    for (size_t i = 0; i < 5 && 4 * i + 4 <= bytes.size(); i++) *fields[i] = readLittleInt32(bytes, 4 * i);
}

std::string summaryBytes(const ExpSummary& summary) {
    std::string bytes;
    appendLittleInt32(bytes, summary.unlockedCount);
    appendLittleInt32(bytes, summary.achievementCount);
    appendLittleInt32(bytes, summary.pointsEarned);
    appendLittleInt32(bytes, summary.pointsTotal);
    appendLittleInt32(bytes, summary.startCount);
    return bytes;
}

std::vector<AchievementRecord> parseAchievements(const std::string& bytes) {
    std::vector<AchievementRecord> records;
    for (size_t at = 0; at + ACHIEVEMENT_RECORD_SIZE <= bytes.size(); at += ACHIEVEMENT_RECORD_SIZE) {
        records.push_back({readLittleInt32(bytes, at), readLittleInt32(bytes, at + 4), readLittleInt32(bytes, at + 8),
                           readLittleInt32(bytes, at + 12)});
    }
    return records;
}

std::string achievementBytes(const std::vector<AchievementRecord>& records) {
    std::string bytes;
    for (const AchievementRecord& record : records) {
        appendLittleInt32(bytes, record.id);
        appendLittleInt32(bytes, record.points);
        appendLittleInt32(bytes, record.flag);
        appendLittleInt32(bytes, record.unlocked);
    }
    return bytes;
}

ExpSummary countRecords(const std::vector<AchievementRecord>& records, int32_t startCount) {
    ExpSummary counted = {0, 0, 0, 0, startCount};
    std::set<int32_t> seen;
    for (const AchievementRecord& record : records) {
        // The range is tested first, then insert reports whether the id is new. With id 1 (10
        // points, unlocked), id 1 again and id 2 (20 points, locked), the result is 2
        // achievements, 1 unlocked, 10 of 30 points. An unlock found only in a duplicate is not
        // counted.
        if (record.id < 1 || record.id > MAX_ACHIEVEMENT_ID || !seen.insert(record.id).second) continue;
        // Counters wrap the way the card's 32-bit fields do.
        counted.achievementCount = int32_t(uint32_t(counted.achievementCount) + 1);
        // Added as unsigned because overflow of a signed addition is undefined in C++.
        counted.pointsTotal = int32_t(uint32_t(counted.pointsTotal) + uint32_t(record.points));
        if (record.unlocked == 0) continue;
        counted.unlockedCount = int32_t(uint32_t(counted.unlockedCount) + 1);
        counted.pointsEarned = int32_t(uint32_t(counted.pointsEarned) + uint32_t(record.points));
    }
    return counted;
}

std::vector<AchievementRecord> joinRecords(std::vector<AchievementRecord> ours,
                                           const std::vector<AchievementRecord>& onCard) {
    // Where each id's records stand in `ours`, in order.
    std::map<int32_t, std::vector<size_t>> places;
    // Filled once, before anything is appended: records added below need no place, since `met`
    // alone decides which occurrence comes next.
    for (size_t i = 0; i < ours.size(); i++) places[ours[i].id].push_back(i);
    std::map<int32_t, size_t> met;
    for (const AchievementRecord& record : onCard) {
        size_t nth = met[record.id]++;
        const std::vector<size_t>& same = places[record.id];
        // An id unknown to `ours` has an empty list here and is appended too. If ours holds id 3
        // once and the card three times, the first is matched and the other two go to the end, in
        // card order.
        if (nth >= same.size()) {
            ours.push_back(record);
            continue;
        }
        AchievementRecord& match = ours[same[nth]];
        // Points and flag stay ours; an unlock is never taken back.
        if (match.unlocked == 0 && record.unlocked != 0) match.unlocked = record.unlocked;
    }
    return ours;
}

void scrambleTextFields(std::string& recordBytes) {
    // Offsets count from the start of each 128-byte record, so the bytes must begin at a record
    // boundary. Ids, padding and a partial last record are left untouched.
    for (size_t at = 0; at + TEXT_RECORD_SIZE <= recordBytes.size(); at += TEXT_RECORD_SIZE) {
        for (size_t i = TEXT_TITLE_OFFSET; i < TEXT_PADDING_OFFSET; i++) {
            recordBytes[at + i] = char(uint8_t(recordBytes[at + i]) ^ TEXT_SCRAMBLE_MASK);
        }
    }
}

std::vector<TextRecord> parseTexts(const std::string& bytes) {
    // Cuts a partial last record, 300 bytes to 256 for example, so the loop below can read every
    // record in full.
    std::string plain = bytes.substr(0, bytes.size() - bytes.size() % TEXT_RECORD_SIZE);
    scrambleTextFields(plain);
    std::vector<TextRecord> records;
    for (size_t at = 0; at < plain.size(); at += TEXT_RECORD_SIZE) {
        TextRecord record;
        record.id = readLittleInt32(plain, at);
        memcpy(record.title, plain.data() + at + TEXT_TITLE_OFFSET, TEXT_TITLE_SIZE);
        memcpy(record.description, plain.data() + at + TEXT_DESCRIPTION_OFFSET, TEXT_DESCRIPTION_SIZE);
        // Kept so that a rewrite puts back the same two bytes.
        memcpy(record.padding, plain.data() + at + TEXT_PADDING_OFFSET, 2);
        // Whatever another program left there, no text runs past its field.
        record.title[TEXT_TITLE_SIZE - 1] = 0;
        record.description[TEXT_DESCRIPTION_SIZE - 1] = 0;
        records.push_back(record);
    }
    return records;
}

std::string textBytes(const std::vector<TextRecord>& records) {
    std::string bytes;
    for (const TextRecord& record : records) {
        appendLittleInt32(bytes, record.id);
        // The whole field is written, zeros included: 4 + 21 + 101 + 2 makes the 128 bytes that
        // the scrambling below steps by.
        bytes.append(record.title, TEXT_TITLE_SIZE);
        bytes.append(record.description, TEXT_DESCRIPTION_SIZE);
        bytes.append(reinterpret_cast<const char*>(record.padding), 2);
    }
    scrambleTextFields(bytes);
    return bytes;
}

static void copyText(char* field, size_t fieldSize, const char* text) {
    // Clearing first makes a null text an empty one and guarantees the final zero, which strncpy
    // does not write when the text fills its limit.
    memset(field, 0, fieldSize);
    if (text) strncpy(field, text, fieldSize - 1);
}

TextRecord makeTextRecord(int32_t id, const char* title, const char* description) {
    TextRecord record;
    record.id = id;
    copyText(record.title, TEXT_TITLE_SIZE, title);
    copyText(record.description, TEXT_DESCRIPTION_SIZE, description);
    record.padding[0] = record.padding[1] = 0;
    return record;
}

std::string textsFileName(const std::string& language) {
    return language.empty() ? "exp.desc.default" : "exp.desc." + language;
}

// Titles that differ only in case or blanks get the same key: "Space Race" and "spacerace" both
// give "spacerace". Bytes above 0x7F pass unchanged.
std::string makeGameKey(const std::string& text) {
    std::string key;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and get dropped as blanks
        // without this cast.
        uint8_t byte = uint8_t(c);
        if (byte <= 0x20) continue;
        key += byte >= 'A' && byte <= 'Z' ? char(byte + 0x20) : c;
    }
    return key;
}

static std::string titleLine(const std::string& key, const std::string& value) {
    // 100 less the terminator, the key and CR LF: 91 bytes after "title=", 90 after "author=".
    size_t room = TITLE_LINE_BUFFER - 1 - key.size() - 2;
    return key + value.substr(0, room) + "\r\n";
}

std::string gameTitleBytes(const std::string& title, const std::string& author) {
    return titleLine("title=", title) + titleLine("author=", author);
}

GameTitle parseGameTitle(const std::string& bytes) {
    GameTitle game;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A last line without LF still counts; `end + 1` then lies past the end and stops the
        // loop.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 6, "title=") == 0) game.title = line.substr(6);
        if (line.compare(0, 7, "author=") == 0) game.author = line.substr(7);
        start = end + 1;
    }
    return game;
}

static std::string upToZero(const std::string& text) { return text.substr(0, text.find('\0')); }

std::string firstLine(const std::string& bytes) {
    // The limit applies before the zero is looked for, so a zero beyond it has no effect.
    return upToZero(bytes.substr(0, bytes.find('\n')).substr(0, LINE_LIMIT));
}

bool firstWholeLine(const std::string& bytes, std::string& line) {
    size_t end = bytes.find('\n');
    // Measured up to the LF, not to a zero byte: an overlong line is refused even if a zero would
    // shorten it. `line` is then left as it was.
    if ((end == std::string::npos ? bytes.size() : end) > LINE_LIMIT) return false;
    line = firstLine(bytes);
    return true;
}

static void applyConfigLine(const std::string& line, ProfileConfig& config) {
    // Searching from the second byte means a key is never empty. Only the first "=" found splits
    // the line, so "name=A=B" gives the value "A=B".
    size_t equals = line.find('=', 1);
    if (equals == std::string::npos) return;
    std::string key = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    while (!value.empty() && uint8_t(value.back()) <= 0x20) value.pop_back();
    if (key == "lang") config.language = value;
    if (key == "name") config.name = value;
}

ProfileConfig parseProfileConfig(const std::string& bytes) {
    ProfileConfig config;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        // A line that does not fit the line buffer ends the reading.
        if (end - start > LINE_LIMIT) break;
        // Lines applied before an overlong one keep their effect.
        applyConfigLine(upToZero(bytes.substr(start, end - start)), config);
        start = end + 1;
    }
    return config;
}

// Nothing is escaped: an LF inside a value would start a line of its own, so values need
// isWritableConfigValue first.
std::string profileConfigBytes(const std::string& name, const std::string& language) {
    return "name=" + name + "\nlang=" + language + "\n";
}

bool isSafeProfileName(const std::string& name) {
    // The empty name passes here; isWritableProfileName refuses it.
    return name.find('/') == std::string::npos && name != "." && name != "..";
}

static bool hasControlBytes(const std::string& text) {
    for (char c : text) {
        if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) return true;
    }
    return false;
}

bool isWritableProfileName(const std::string& name) {
    return !name.empty() && name.size() <= LINE_LIMIT && isSafeProfileName(name) && !hasControlBytes(name);
}

bool isWritableConfigValue(const std::string& key, const std::string& value) {
    // The reader drops trailing bytes up to 0x20 from every value.
    bool trailingBlank = !value.empty() && uint8_t(value.back()) <= 0x20;
    // The 1 is the "=": for the key "name" a value may have up to 1018 bytes.
    return !hasControlBytes(value) && !trailingBlank && key.size() + 1 + value.size() <= LINE_LIMIT;
}

bool isGameFileName(const std::string& name) {
    for (const char* fixed : {"exp.title", "exp.summary", "exp.dat", "exp.lang", "exp.icon", "exp.desc.default"}) {
        if (name == fixed) return true;
    }
    const std::string texts = "exp.desc.";
    // The bare prefix "exp.desc." with no language after it does not count.
    if (name.size() > texts.size() && name.compare(0, texts.size(), texts) == 0) return true;
    for (int32_t id = 1; id <= MAX_ACHIEVEMENT_ID; id++) {
        if (name == iconFileName(id)) return true;
    }
    return false;
}

std::string iconFileName(int32_t id) {
    std::string digits = std::to_string(id);
    if (id < 10) return "00" + digits;
    if (id < 100) return "0" + digits;
    return digits;
}

void parseBmpSize(const std::string& bytes, int32_t& width, int32_t& height) {
    // Each field needs its four bytes whole: 24 bytes give a width but no height. The height is
    // signed, and negative for a top-down image.
    if (bytes.size() >= 22) width = readLittleInt32(bytes, 18);
    if (bytes.size() >= 26) height = readLittleInt32(bytes, 22);
}

}  // namespace expstore
