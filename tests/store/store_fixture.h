// A store root in a scratch directory, with a player's profile and helpers
// to look at the bytes the store leaves on the card.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/achievements.h"
#include "tests/support/test_support.h"

// The game's own registration, as the game passes it (GAME_AUTHOR,
// GAME_TITLE), and the folder the store makes of it.
extern const char* const GAME_DIR;  // inside the profile "ann"

// The achievements of the game as the store is told them: points and flags.
struct Definition {
    int id, points, flag;
};
extern const std::vector<Definition> GAME_DEFINITIONS;
constexpr int GAME_POINTS = pointsOfTheGame();

// One report of the store's callback, copied.
struct Event {
    int id, points;
    std::string title, description;
    bool operator==(const Event& o) const {
        return id == o.id && points == o.points && title == o.title && description == o.description;
    }
};
std::ostream& operator<<(std::ostream& out, const Event& e);
extern std::vector<Event> events;
void recordEvent(int id, int points, const char* title, const char* description);

std::vector<int32_t> int32s(const std::string& bytes);
std::string int32Bytes(const std::vector<int32_t>& values);

// A BMP header declaring width × height, followed by `payload`.
std::string bmpBytes(int32_t width, int32_t height, const std::string& payload = "pixels");

class StoreTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    std::string root() const { return card.path() + "/exp/"; }
    // "exp/" + name: a path relative to the card.
    std::string inStore(const std::string& name) const { return "exp/" + name; }
    std::string inGame(const std::string& name) const { return "exp/ann/" + std::string(GAME_DIR) + name; }

    // Profile "ann", active, with this "exp.cfg".
    void makeProfile(const std::string& config = "name=Ann\nlang=english\n");
    // expInit of the game, then its definitions.
    int startGame();
    void defineAll();
    // The game registered and defined on a new profile, all of it on the card.
    void startDefined();

    // Every file and directory under the card with its bytes.
    std::map<std::string, std::string> snapshot() const;
    // The store's tree back as a snapshot holds it.
    void restoreStore(const std::map<std::string, std::string>& files) const;

    ScratchDir card;
};
