/*
 * Sets up and takes down the scratch store each test runs on, and converts between numbers and the
 * bytes the store keeps. SetUp empties the shared event list and points the store at the card. A
 * test then calls makeProfile before startGame and startGame before defineAll, or startDefined for
 * all three. snapshot and restoreStore share one map format, in which "<dir>" marks a directory.
 */
#include "store/little_endian.h"
#include "tests/store/store_fixture.h"

#include <filesystem>
#include <ostream>

#include "store/card_writer.h"
#include "store/exp.h"
#include "tests/support/failing_files.h"

using namespace expstore;

namespace fs = std::filesystem;

const char* const GAME_DIR = "quenlorix_brakkal2/";

const std::vector<Definition> GAME_DEFINITIONS = [] {
    std::vector<Definition> rows;
    for (const AchievementDefinition& a : achievementList) rows.push_back({a.id, a.points, a.flag});
    return rows;
}();

std::vector<Event> events;

// Copies both texts into strings, so neither pointer may be null.
void recordEvent(int id, int points, const char* title, const char* description) {
    events.push_back({id, points, title, description});
}

std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "{" << e.id << ", " << e.points << ", '" << e.title << "', '" << e.description << "'}";
}

std::vector<int32_t> int32s(const std::string& bytes) {
    std::vector<int32_t> values;
    // One to three bytes left at the end are dropped: 10 bytes give two values.
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) values.push_back(readLittleInt32(bytes, at));
    return values;
}

std::string int32Bytes(const std::vector<int32_t>& values) {
    std::string bytes;
    for (int32_t value : values) {
        // Lowest byte first, so 258 becomes 02 01 00 00; the unsigned cast makes -1 four FF bytes.
        for (int i = 0; i < 4; i++) bytes += char((uint32_t(value) >> (8 * i)) & 0xFF);
    }
    return bytes;
}

std::string bmpBytes(int32_t width, int32_t height, const std::string& payload) {
    // Width lands at offset 18 and height at 22; the header is 2 + 16 + 8 + 28 = 54 bytes.
    std::string bytes = "BM" + std::string(16, '\x01');
    bytes += int32Bytes({width, height});
    bytes += std::string(28, '\x02');
    return bytes + payload;
}

void StoreTest::SetUp() {
    fileClearFault();
    events.clear();
    expSetStoreRoot(root().c_str());
}

void StoreTest::TearDown() {
    fileClearFault();
    // What the card's writer could not write into this card is no concern
    // of the next test.
    cardForget(card.path());
    expSetStoreRoot("/mnt/sd/exp/");
    expInit(nullptr, nullptr);
}

void StoreTest::makeProfile(const std::string& config) {
    card.write(inStore("activeexp"), "ann\n");
    card.write(inStore("ann/exp.cfg"), config);
}

int StoreTest::startGame() { return expInit(GAME_AUTHOR, GAME_TITLE); }

void StoreTest::defineAll() {
    // A failed assertion leaves only this function; the caller goes on.
    for (const Definition& d : GAME_DEFINITIONS) ASSERT_EQ(1, expAddAchievement(d.id, d.points, d.flag));
}

void StoreTest::startDefined() {
    makeProfile();
    ASSERT_EQ(1, startGame());
    defineAll();
    // Nothing of the set-up is still waiting when a test blocks or traces the card.
    ASSERT_TRUE(cardFlush(CARD_FLUSH_BOUND_MS));
}

void StoreTest::restoreStore(const std::map<std::string, std::string>& files) const {
    fs::remove_all(card.file("exp"));
    for (const auto& file : files) {
        // The map is sorted, so a directory comes before what it holds.
        if (file.second == "<dir>") card.makeDir(file.first);
        else card.write(file.first, file.second);
    }
}

std::map<std::string, std::string> StoreTest::snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(card.path())) {
        // The name keeps its leading '/'.
        std::string name = entry.path().string().substr(card.path().size());
        files[name] = entry.is_regular_file() ? card.read(name) : "<dir>";
    }
    return files;
}
