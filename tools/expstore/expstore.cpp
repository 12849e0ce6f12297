/*
 * Implements a command-line tool that lists profiles, games and achievements from an achievement
 * store and can create a profile or choose the active one. runExpstore parses the arguments into
 * Options, then hands them with a Console to one function per command, whose return value becomes
 * the exit status. The reading commands work out the store's root, then a profile, then a game,
 * and build paths by appending names to directory strings that end in a slash. Bytes stay ISO
 * 8859-1 inside and are escaped and turned into UTF-8 on the way out. Changes to the store go
 * through expCreateProfile and expSelectProfile, after expSetStoreRoot has named the root.
 */
#include "tools/expstore/expstore.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "store/exp.h"
#include "store/formats.h"
#include "store/safe_file.h"

using namespace expstore;

static const char* const USAGE =
    "Usage: expstore [--root DIR] COMMAND [ARGUMENTS]\n"
    "\n"
    "Looks into the achievement store that the console's games share.\n"
    "\n"
    "Commands:\n"
    "  profiles                     list the profiles; * marks the active one\n"
    "  games [PROFILE]              list the games of a profile (default: the\n"
    "                               active one) with their unlocks and points\n"
    "  show GAME [--lang LANGUAGE]  show the achievements of one game, with\n"
    "                               their texts in LANGUAGE (default: the\n"
    "                               game's own default language); GAME is the\n"
    "                               game's directory or its title\n"
    "  create PROFILE [--name PLAYER] [--lang LANGUAGE]\n"
    "                               create a profile and make it the active one\n"
    "                               (player name default: PROFILE; language\n"
    "                               default: english)\n"
    "  use PROFILE                  make an existing profile the active one\n"
    "\n"
    "Options:\n"
    "  --root DIR        the store's directory (the card's mount point + exp/);\n"
    "                    default: $BRAKKAL2_CARD/exp/, else the game's own card\n"
    "                    directory, $XDG_DATA_HOME/brakkal2/card/exp/ or\n"
    "                    ~/.local/share/brakkal2/card/exp/\n"
    "  --profile NAME    the profile for games and show (default: the active one)\n"
    "  --latin1          print texts as stored (ISO 8859-1), not as UTF-8\n"
    "  -h, --help        show this help\n";

// Exit statuses.
static const int DONE = 0;
// Both failure statuses must stay nonzero and DONE zero: callers write "if (int status = ...)
// return status;" and would otherwise run on after an error.
static const int FAILED = 1;
static const int MISUSED = 2;

// What parseArguments collected. Strings start empty, and the has... flags tell "not given" from
// "given as empty": "--lang=" sets hasLanguage with an empty language, which show treats as a
// request and not as the game's default.
struct Options {
    std::string root;
    std::string profile;
    std::string language;
    std::string playerName;
    bool hasLanguage = false;
    bool hasPlayerName = false;
    bool latin1 = false;
    bool help = false;
    // The arguments that are not options, in order. words[0] is the command itself, so a command's
    // first own argument is words[1] and a size of 2 means one argument.
    std::vector<std::string> words;
};

// Where the command writes, and how it reports a failure.
struct Console {
    // References, not copies: the streams belong to runExpstore's caller and must outlive the
    // Console.
    std::ostream& out;
    std::ostream& err;

    // Returns the status so that a command can end with "return console.fail(...)". Helpers that
    // return bool drop it and return false, and their callers then return FAILED without printing
    // a second message.
    int fail(const std::string& message) {
        err << "expstore: " << message << "\n";
        return FAILED;
    }
    int misuse(const std::string& message) {
        err << "expstore: " << message << "\nTry 'expstore --help'.\n";
        return MISUSED;
    }
};

// --- Where the store is ------------------------------------------------------

// The same card directory the game uses on a desktop (platform/paths.cpp).
static std::string defaultCardDirectory() {
#ifdef BRAKKAL2_CONSOLE
    return "/mnt/sd";
#else
    const char* card = getenv("BRAKKAL2_CARD");
    // A variable that is set but empty counts as unset here and below, so the search moves on to
    // the next candidate.
    if (card && *card) return card;
    const char* xdg = getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is tried instead, since its meaning would
    // change with the current directory.
    if (xdg && *xdg == '/') return std::string(xdg) + "/brakkal2/card";
    const char* home = getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/brakkal2/card";
    // Without a home the game keeps its card in a private folder of the run,
    // and a fixed name in a shared directory could be anyone's: no default.
    return "";
#endif
}

// "" when there is no store to default to.
static std::string storeRootFrom(const Options& options) {
    // Empty can only mean that --root was not given, because parseArguments refuses an empty value
    // for it.
    if (options.root.empty()) {
        std::string card = defaultCardDirectory();
        return card.empty() ? "" : card + "/exp/";
    }
    // The rest of the code appends names straight to the root, so it has to end in a slash:
    // "/media/card/exp" becomes "/media/card/exp/", and without it "activeexp" would be looked up
    // as "/media/card/expactiveexp".
    return options.root.back() == '/' ? options.root : options.root + "/";
}

// The store's root as the user named it (a link to it is fine).
static bool isDirectory(const std::string& path) {
    struct stat status;
    // stat follows links, so a linked root passes. The entries below the root go through
    // isRealDirectory instead.
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Profiles and games are real directories: the game follows no link on the
// card, and neither does this.
static std::vector<std::string> entriesOf(const std::string& dir, bool directoriesOnly) {
    // The names in dir, which must end in a slash because each name is appended to it for the
    // directory test. A directory that cannot be opened gives the same empty list as one without
    // entries.
    std::vector<std::string> names;
    DIR* listing = opendir(dir.c_str());
    if (!listing) return names;
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (directoriesOnly && !isRealDirectory(dir + name)) continue;
        names.push_back(name);
    }
    closedir(listing);
    // readdir promises no order; sorting by bytes keeps the output the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

// Turns a failed read into an empty string, so the caller cannot tell a missing file from an empty
// one. Use it just where both mean the same, as for a game's title, summary or default language.
static std::string readOr(const std::string& path, size_t limit) {
    std::string bytes;
    return readWholeFile(path, bytes, limit) ? bytes : "";
}

// An empty root means that no default could be found, which needs different advice from a root
// that was found but is no directory.
static std::string missingStore(const std::string& root) {
    if (root.empty())
        return "no achievement store: without HOME or XDG_DATA_HOME there is no default card (give one with --root "
               "DIR, or set BRAKKAL2_CARD)";
    return "no achievement store at " + root + " (give one with --root DIR, or set BRAKKAL2_CARD)";
}

// --- Printing ---------------------------------------------------------------

// Anything read from the card may hold bytes that a terminal takes as
// commands: control bytes (C0, DEL and, in ISO 8859-1, C1) are shown as
// \xNN, and a backslash as \\, so that every name reads back unambiguously.
static std::string escaped(const std::string& text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Plain char may be signed, which would make 0x80 and above negative and break the range
        // tests and the shift below.
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0)) {
            out += "\\x";
            // High half first, then low half: byte 0x9B gives digits 9 and B and prints as \x9B.
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0F];
        } else if (byte == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

// Escaped text (ISO 8859-1, as the store keeps it) for the terminal: UTF-8
// unless asked to stay as stored.
static std::string forTerminal(const std::string& escapedText, bool latin1) {
    // With --latin1 the bytes go out as they are; the escapes added before are plain ASCII and
    // read the same in both encodings.
    if (latin1) return escapedText;
    std::string out;
    for (char c : escapedText) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // 0x80 to 0xFF become two bytes, the top two bits in the first and the low six in the
            // second: 0xE9 gives 0xC0|0x03 = 0xC3 and 0x80|0x29 = 0xA9.
            out += char(0xC0 | (byte >> 6));
            out += char(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// A text from the card as printed.
static std::string shown(const std::string& text, bool latin1 = false) {
    // The escaping has to come first. After the conversion 0xC9 would be 0xC3 0x89, and its second
    // byte would be taken for a control byte and printed as \x89.
    return forTerminal(escaped(text), latin1);
}

// What a terminal typed (UTF-8) as the store keeps it (ISO 8859-1). Bytes
// that are not UTF-8 are taken as ISO 8859-1 already. False for characters
// that ISO 8859-1 lacks.
static bool toLatin1(const std::string& text, std::string& latin1) {
    // The output is emptied before the input is read, so both must not be the same string;
    // createProfile passes a copy of the name for this reason.
    latin1.clear();
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            latin1 += char(byte);
            continue;
        }
        // True when the next byte exists and has the form 10xxxxxx, that is, continues a UTF-8
        // sequence. The size test keeps a lead byte at the very end from reading on.
        bool pair = i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
        // 0xC2 and 0xC3 are the lead bytes for U+0080 to U+00FF, exactly the range that fits one
        // byte. 0xC3 0xA9 gives 0xC0 | 0x29 = 0xE9; ++i steps over the second byte.
        if ((byte == 0xC2 || byte == 0xC3) && pair) {
            latin1 += char(((byte & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else if (byte >= 0xC4 && byte <= 0xF4 && pair) {
            // A lead byte for something above U+00FF, such as 0xC5 0x82, has no counterpart in the
            // store's encoding.
            return false;
        } else {
            // One byte that fits no UTF-8 form decides for the whole text: what was converted so
            // far is thrown away and the input is kept byte for byte. A lone 0xE9 ends up here.
            latin1 = text;
            return true;
        }
    }
    return true;
}

// Columns padded by characters: one stored byte is one character.
struct Table {
    // The first row is the heading and is measured and aligned like the others. Rows may differ in
    // length.
    std::vector<std::vector<std::string>> rows;
    // By column index; a column past the end of this list is left-aligned.
    std::vector<bool> rightAligned;
};

// Works in three passes: escape the cells, find the widest cell of each column, then print. Widths
// are taken from escaped text that is still ISO 8859-1, where a byte is a character; measured
// after forTerminal, an accented letter would count as two.
static void printTable(std::ostream& out, const Table& table, bool latin1) {
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : table.rows) {
        cells.emplace_back();
        for (const std::string& cell : row) cells.back().push_back(escaped(cell));
    }
    std::vector<size_t> widths;
    for (const auto& row : cells) {
        // Grows the list when a row is longer than those before it, and never shrinks it; new
        // columns start at width 0.
        widths.resize(std::max(widths.size(), row.size()));
        for (size_t i = 0; i < row.size(); i++) widths[i] = std::max(widths[i], row[i].size());
    }
    for (const auto& row : cells) {
        std::string line;
        for (size_t i = 0; i < row.size(); i++) {
            bool last = i + 1 == row.size();
            bool right = i < table.rightAligned.size() && table.rightAligned[i];
            // Cannot go below zero, since the width is the maximum over this very cell: "75" in a
            // column of width 8 gets six blanks.
            std::string pad(widths[i] - row[i].size(), ' ');
            if (right) line += pad;
            line += forTerminal(row[i], latin1);
            // A left-aligned last column gets no padding. The loop after this one also drops the
            // blanks left behind when the last cells are empty.
            if (!right && !last) line += pad;
            if (!last) line += "  ";
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << "\n";
    }
}

// --- Profiles -----------------------------------------------------------------

// The active profile's name, as the game reads it; false when there is no
// "activeexp" the game can read.
static bool activeProfile(const std::string& root, std::string& profile) {
    std::string bytes;
    if (!readWholeFile(root + "activeexp", bytes, LINE_LIMIT + 1)) return false;
    return firstWholeLine(bytes, profile);
}

static bool profileExists(const std::string& root, const std::string& profile) {
    std::string bytes;
    // The empty name is ruled out first, because root + "" would test the root itself. The name is
    // also checked before it becomes part of a path. The bytes of exp.cfg are thrown away: that it
    // can be read is what counts, not what it says.
    return !profile.empty() && isSafeProfileName(profile) && isRealDirectory(root + profile) &&
           readWholeFile(root + profile + "/exp.cfg", bytes, 0);
}

// The name and language as the game reads them.
static ProfileConfig profileConfig(const std::string& root, const std::string& profile) {
    std::string bytes;
    // Anything but a full success is parsed as an empty file, so that no half-read configuration
    // is shown.
    if (readWholeLines(root + profile + "/exp.cfg", bytes, MAX_CONFIG_FILE) != READ_OK) bytes.clear();
    return parseProfileConfig(bytes);
}

static int listProfiles(const Options& options, Console& console) {
    std::string root = storeRootFrom(options);
    if (!isDirectory(root)) return console.fail(missingStore(root));
    std::string active;
    bool hasActive = activeProfile(root, active);
    Table table;
    table.rows.push_back({" ", "PROFILE", "PLAYER", "LANGUAGE"});
    for (const std::string& profile : entriesOf(root, true)) {
        // A directory without a readable exp.cfg is no profile and is left out, even if activeexp
        // names it; that case gets its own message below.
        if (!profileExists(root, profile)) continue;
        ProfileConfig config = profileConfig(root, profile);
        table.rows.push_back({hasActive && profile == active ? "*" : " ", profile, config.name, config.language});
    }
    console.out << "Store: " << root << "\n";
    // One row is the heading alone.
    if (table.rows.size() == 1) {
        console.out << "No profiles.\n";
    } else {
        printTable(console.out, table, options.latin1);
    }
    // Neither case here is an error of the command: the listing is still complete, so the status
    // stays DONE.
    if (!hasActive) {
        console.out << "No active profile (no activeexp): games run without the store.\n";
    } else if (!profileExists(root, active)) {
        console.out << "The active profile '" << shown(active, options.latin1)
                    << "' has no exp.cfg: games run without the store.\n";
    }
    return DONE;
}

// The profile to look into: --profile, else the given word, else the active one.
static bool chooseProfile(const Options& options, const std::string& root, const std::string& word,
                          Console& console, std::string& profile) {
    // --profile wins over the word. activeexp is read just when both are empty, and a failure to
    // read it ends the search.
    profile = !options.profile.empty() ? options.profile : word;
    if (profile.empty() && !activeProfile(root, profile)) {
        console.fail("no active profile in " + root + " (name one with --profile)");
        return false;
    }
    // Less strict than profileExists: exp.cfg is not asked for, so the games of a profile whose
    // configuration is gone can still be looked at.
    if (!isSafeProfileName(profile) || !isRealDirectory(root + profile)) {
        console.fail("no profile '" + shown(profile) + "' in " + root);
        return false;
    }
    return true;
}

// --- Games ------------------------------------------------------------------

struct GameEntry {
    // The name of the game's directory inside the profile, which findGame compares with what the
    // user typed.
    std::string key;
    // The path to that directory, with its closing slash, ready for a file name to be appended.
    std::string dir;
    GameTitle title;
};

// One of the three files is enough, so a game with an incomplete set is still listed. dir must end
// in a slash.
static bool isGameDirectory(const std::string& dir) {
    for (const char* file : {"exp.summary", "exp.title", "exp.dat"}) {
        if (pathExists(dir + file)) return true;
    }
    return false;
}

static std::vector<GameEntry> gamesOf(const std::string& profileDir) {
    std::vector<GameEntry> games;
    for (const std::string& key : entriesOf(profileDir, true)) {
        std::string dir = profileDir + key + "/";
        if (!isGameDirectory(dir)) continue;
        // Without exp.title the parser gets an empty string and the game stays in the list;
        // showGame falls back to the key when the title is empty.
        games.push_back({key, dir, parseGameTitle(readOr(dir + "exp.title", 1024))});
    }
    return games;
}

static std::string fraction(int32_t part, int32_t whole) {
    return std::to_string(part) + "/" + std::to_string(whole);
}

static int listGames(const Options& options, Console& console) {
    if (options.words.size() > 2) return console.misuse("games: one profile at a time");
    std::string root = storeRootFrom(options);
    if (!isDirectory(root)) return console.fail(missingStore(root));
    std::string profile;
    if (!chooseProfile(options, root, options.words.size() > 1 ? options.words[1] : "", console, profile)) {
        return FAILED;
    }
    ProfileConfig config = profileConfig(root, profile);
    console.out << "Profile: " << shown(profile, options.latin1);
    if (!config.name.empty()) console.out << " (" << shown(config.name, options.latin1) << ")";
    console.out << "\n";
    std::vector<GameEntry> games = gamesOf(root + profile + "/");
    if (games.empty()) {
        console.out << "No games.\n";
        return DONE;
    }
    Table table;
    table.rows.push_back({"GAME", "TITLE", "AUTHOR", "UNLOCKED", "POINTS", "STARTS"});
    table.rightAligned = {false, false, false, true, true, true};
    for (const GameEntry& game : games) {
        // Zeroed first, so that the row has defined numbers even where the file yields none.
        ExpSummary summary = {0, 0, 0, 0, 0};
        parseSummary(readOr(game.dir + "exp.summary", SUMMARY_SIZE), summary);
        table.rows.push_back({game.key, game.title.title, game.title.author,
                              fraction(summary.unlockedCount, summary.achievementCount),
                              fraction(summary.pointsEarned, summary.pointsTotal),
                              std::to_string(summary.startCount)});
    }
    printTable(console.out, table, options.latin1);
    return DONE;
}

static bool endsWith(const std::string& text, const std::string& end) {
    // The size test must come first: the subtraction is unsigned and would wrap around for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A game by its directory, by its title, or by the title's part of the
// directory name ("brakkal2" for "quenlorix_brakkal2").
static bool findGame(const std::string& profileDir, const std::string& profile, const std::string& wanted,
                     Console& console, GameEntry& found) {
    std::vector<GameEntry> games = gamesOf(profileDir);
    // An exact directory name wins at once, even if the same word is also the title of another
    // game. This keeps a way to name each game when titles collide.
    for (const GameEntry& game : games) {
        if (game.key != wanted) continue;
        found = game;
        return true;
    }
    // Both sides go through makeGameKey before they are compared, so the typed title needs to
    // match only in its key form.
    std::string wantedKey = makeGameKey(wanted);
    std::vector<GameEntry> matches;
    for (const GameEntry& game : games) {
        bool byTitle = !game.title.title.empty() && makeGameKey(game.title.title) == wantedKey;
        // The empty key is shut out because "_" alone would match a directory name that ends in an
        // underscore. The underscore also makes the match start at a part of the name: "kal2" does
        // not find "quenlorix_brakkal2".
        if (!wantedKey.empty() && (byTitle || endsWith(game.key, "_" + wantedKey))) matches.push_back(game);
    }
    if (matches.size() == 1) {
        found = matches[0];
        return true;
    }
    if (matches.empty()) {
        console.fail("no game '" + shown(wanted) + "' in profile '" + shown(profile) + "'");
        return false;
    }
    // Several matches are never settled by picking one; the directory names are listed so that the
    // user can repeat the command with an exact one.
    std::string names;
    for (const GameEntry& game : matches) names += " " + shown(game.key);
    console.fail("'" + shown(wanted) + "' names several games:" + names);
    return false;
}

static std::string languagesOf(const std::string& gameDir) {
    const std::string prefix = "exp.desc.";
    std::string languages;
    for (const std::string& name : entriesOf(gameDir, false)) {
        // Skips other files and a bare "exp.desc." with no language after it; "exp.desc.english"
        // gives "english".
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        languages += (languages.empty() ? "" : ", ") + shown(name.substr(prefix.size()));
    }
    return languages.empty() ? "none" : languages;
}

// Returns a pointer into texts, valid as long as that vector lives unchanged, or nullptr when no
// text has the id. With a repeated id the first one counts.
static const TextRecord* textFor(const std::vector<TextRecord>& texts, int32_t id) {
    for (const TextRecord& text : texts) {
        if (text.id == id) return &text;
    }
    return nullptr;
}

static void printAchievements(const Options& options, const std::vector<AchievementRecord>& achievements,
                              const std::vector<TextRecord>& texts, std::ostream& out) {
    Table table;
    table.rows.push_back({"ID", "POINTS", "STATE", "TITLE", "DESCRIPTION"});
    table.rightAligned = {true, true, false, false, false};
    // Summed in 64 bits, so that adding up many records does not overflow where a 32-bit total
    // could.
    int64_t unlocked = 0, earned = 0, total = 0;
    for (const AchievementRecord& record : achievements) {
        // A record without a text keeps its row, with empty title and description, and still
        // counts in the totals.
        const TextRecord* text = textFor(texts, record.id);
        table.rows.push_back({std::to_string(record.id), std::to_string(record.points),
                              record.unlocked ? "unlocked" : "locked", text ? text->title : "",
                              text ? text->description : ""});
        if (record.unlocked) {
            unlocked++;
            earned += record.points;
        }
        total += record.points;
    }
    printTable(out, table, options.latin1);
    out << "Unlocked " << unlocked << " of " << achievements.size() << ", " << earned << " of " << total
        << " points.\n";
}

static int showGame(const Options& options, Console& console) {
    if (options.words.size() < 2) return console.misuse("show: which game?");
    if (options.words.size() > 2) return console.misuse("show: one game at a time");
    std::string root = storeRootFrom(options);
    if (!isDirectory(root)) return console.fail(missingStore(root));
    std::string profile;
    GameEntry game;
    if (!chooseProfile(options, root, "", console, profile)) return FAILED;
    if (!findGame(root + profile + "/", profile, options.words[1], console, game)) return FAILED;

    std::string language = options.language;
    // exp.lang is read just when --lang was not given; if it has no usable line, the language may
    // stay empty and is shown as "default".
    if (!options.hasLanguage) firstWholeLine(readOr(game.dir + "exp.lang", LINE_LIMIT + 1), language);
    // What the game reads of the records: all of them, or nothing at all.
    std::string recordBytes;
    // Asks for one byte more than the limit, which tells a file of exactly MAX_ACHIEVEMENT_FILE
    // bytes, still accepted, from a larger one, refused below.
    ReadResult records = readFileBytes(game.dir + "exp.dat", recordBytes, MAX_ACHIEVEMENT_FILE + 1);
    if (records == READ_OK && recordBytes.size() > MAX_ACHIEVEMENT_FILE) {
        return console.fail(shown(game.key) + "/exp.dat is larger than the game reads (" +
                            std::to_string(MAX_ACHIEVEMENT_FILE) + " bytes): the game leaves the store closed");
    }
    // Just READ_FAILED stops the command. Other results go on with the bytes at hand, and if these
    // hold no records the answer is "No achievements."
    if (records == READ_FAILED) return console.fail(shown(game.key) + "/exp.dat cannot be read");
    std::string textBytes;
    // The language becomes part of a file name, and a slash would lead into another directory, so
    // it is tested before the path is built.
    bool hasTexts = language.find('/') == std::string::npos &&
                    readWholeFile(game.dir + textsFileName(language), textBytes, MAX_TEXTS_FILE);
    // Texts the user asked for by name must exist. If merely the default ones are missing, a note
    // goes to err and the table is printed without them.
    if (!hasTexts && options.hasLanguage) {
        return console.fail("no texts in '" + shown(language) + "' for " + shown(game.key) +
                            " (languages: " + languagesOf(game.dir) + ")");
    }
    if (!hasTexts) console.err << "expstore: " << shown(game.key) << " has no texts in its default language\n";

    std::ostream& out = console.out;
    out << shown(game.title.title.empty() ? game.key : game.title.title, options.latin1);
    if (!game.title.author.empty()) out << " by " << shown(game.title.author, options.latin1);
    out << " (" << shown(game.key, options.latin1) << ")";
    if (hasTexts) out << ", texts in " << shown(language.empty() ? "default" : language, options.latin1);
    out << "\n";
    std::vector<AchievementRecord> achievements = parseAchievements(recordBytes);
    if (achievements.empty()) {
        out << "No achievements.\n";
        return DONE;
    }
    printAchievements(options, achievements, parseTexts(textBytes), out);
    return DONE;
}

// --- Changing profiles ------------------------------------------------------------

static bool hasControlBytes(const std::string& text) {
    // The cast matters: with a signed char, 0xE9 would be negative, fall below 0x20 and make
    // accented letters count as control bytes. Unlike escaped(), this lets 0x80 to 0x9F pass.
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// Checks the single argument that create and use share. DONE is zero, so callers go on when the
// result is zero and otherwise return it as their status.
static int profileNameFrom(const Options& options, const char* command, Console& console, std::string& profile) {
    if (options.words.size() < 2) return console.misuse(std::string(command) + ": which profile?");
    if (options.words.size() > 2) return console.misuse(std::string(command) + ": one profile at a time");
    profile = options.words[1];
    if (!isWritableProfileName(profile)) {
        return console.fail("'" + shown(profile) + "' cannot name a profile directory");
    }
    return DONE;
}

// Why the game could not read `value` back from its line "key=value" of
// "exp.cfg"; empty when it can.
static std::string unreadableValue(const char* what, const std::string& key, const std::string& value) {
    // This call alone decides whether the value is accepted. The tests after it just find the
    // reason to print, and the last message stands for what the others did not explain.
    if (isWritableConfigValue(key, value)) return "";
    if (hasControlBytes(value)) return std::string(what) + " is one line without control characters";
    // The limit covers the whole line, key and "=" included: for "name" that leaves LINE_LIMIT - 5
    // bytes for the value.
    if (key.size() + 1 + value.size() > LINE_LIMIT) {
        return std::string(what) + " has at most " + std::to_string(LINE_LIMIT - key.size() - 1) +
               " bytes: the game reads no longer line";
    }
    return std::string(what) + " cannot end in a blank: the game drops it";
}

// Every check comes before expSetStoreRoot, so a refused request has changed nothing. Unlike use,
// this does not ask that the root exist, just that there is one to name.
static int createProfile(const Options& options, Console& console) {
    std::string profile;
    if (int status = profileNameFrom(options, "create", console, profile)) return status;
    std::string player = options.hasPlayerName ? options.playerName : profile;
    std::string language = options.hasLanguage ? options.language : "english";
    // With --latin1 the name is taken as already being in the store's encoding. The copy is needed
    // because toLatin1 empties its output first.
    if (!options.latin1 && !toLatin1(std::string(player), player)) {
        return console.fail("'" + player + "' has letters that the console cannot show (ISO 8859-1 only)");
    }
    std::string refused = unreadableValue("a player name", "name", player);
    if (refused.empty()) refused = unreadableValue("a language", "lang", language);
    if (refused.empty() && language.find('/') != std::string::npos) refused = "a language has no '/'";
    if (!refused.empty()) return console.fail(refused);
    std::string root = storeRootFrom(options);
    if (root.empty()) return console.fail(missingStore(root));
    // The test is for exp.cfg and not for the directory, so a directory without that file does not
    // block the creation.
    if (pathExists(root + profile + "/exp.cfg")) {
        return console.fail("profile '" + profile + "' exists already (make it the active one with: expstore use " +
                            profile + ")");
    }
    // Has to come before expCreateProfile, which is given no root of its own.
    expSetStoreRoot(root.c_str());
    // Cleared so that an old value from an earlier call is not reported as the cause; if the
    // failure sets none, the message gives no reason.
    errno = 0;
    if (!expCreateProfile(profile.c_str(), player.c_str(), language.c_str())) {
        return console.fail("could not create profile '" + profile + "' in " + root +
                            (errno ? std::string(": ") + strerror(errno) : ""));
    }
    console.out << "Created profile '" << profile << "' (player " << shown(player, options.latin1)
                << ", language " << shown(language, options.latin1) << "); it is now the active one.\n";
    return DONE;
}

static int useProfile(const Options& options, Console& console) {
    std::string profile;
    if (int status = profileNameFrom(options, "use", console, profile)) return status;
    std::string root = storeRootFrom(options);
    if (!isDirectory(root)) return console.fail(missingStore(root));
    // Asks for a readable exp.cfg too, because games run without the store when the active profile
    // lacks one.
    if (!profileExists(root, profile)) return console.fail("no profile '" + shown(profile) + "' in " + root);
    expSetStoreRoot(root.c_str());
    errno = 0;
    if (!expSelectProfile(profile.c_str())) {
        return console.fail("could not write " + root + "activeexp" + (errno ? std::string(": ") + strerror(errno) : ""));
    }
    console.out << "Profile '" << profile << "' is now the active one.\n";
    return DONE;
}

// --- The command line ------------------------------------------------------------

static int parseArguments(const std::vector<std::string>& args, Console& console, Options& options) {
    for (size_t i = 0; i < args.size(); i++) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        size_t equals = arg.find('=');
        // Splits at the first "=", so "--root=/a=b" gives "/a=b". Words that do not start with
        // "--" keep their "=".
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            hasValue = true;
        }
        bool takesValue = arg == "--root" || arg == "--profile" || arg == "--lang" || arg == "--name";
        if (takesValue && !hasValue) {
            if (i + 1 >= args.size()) return console.misuse(arg + " needs a value");
            // Takes the next argument whatever it looks like, even one that starts with a dash,
            // and moves i so that it is not parsed again.
            value = args[++i];
        }
        if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "--latin1") {
            options.latin1 = true;
        } else if (arg == "--root") {
            // Refused because storeRootFrom reads an empty root as "not given" and would quietly
            // use the default store.
            if (value.empty()) return console.misuse("--root needs a directory");
            options.root = value;
        } else if (arg == "--profile") {
            // An empty value is let through and acts as if the option were absent: chooseProfile
            // then turns to the word or the active profile.
            options.profile = value;
        } else if (arg == "--lang") {
            options.language = value;
            options.hasLanguage = true;
        } else if (arg == "--name") {
            options.playerName = value;
            options.hasPlayerName = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return console.misuse("unknown option " + arg);
        } else {
            options.words.push_back(args[i]);
        }
    }
    return DONE;
}

// args starts after the program name, since the first word is taken as the command. Options may
// stand before or after the command, because the whole list is parsed before anything runs.
int runExpstore(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Console console = {out, err};
    Options options;
    if (int status = parseArguments(args, console, options)) return status;
    std::string command = options.words.empty() ? "" : options.words[0];
    // Comes before the dispatch, so "create NAME --help" creates nothing, and help works without a
    // store. An error in the arguments is still reported first.
    if (options.help || command == "help") {
        out << USAGE;
        return DONE;
    }
    if (command == "profiles") return listProfiles(options, console);
    if (command == "games") return listGames(options, console);
    if (command == "show") return showGame(options, console);
    if (command == "create") return createProfile(options, console);
    if (command == "use") return useProfile(options, console);
    if (command.empty()) return console.misuse("no command given");
    return console.misuse("unknown command '" + command + "'");
}
