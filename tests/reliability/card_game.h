// The whole game on a scratch card: a game directory with its own data/ and
// lang/ (so that single files can be damaged), a card with Ann's profile,
// SDL's dummy drivers, scripted buttons and a test clock. Helpers look at
// every file the game and the store keep, and at the store's answers.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "tests/support/test_support.h"

// Every regular file (its bytes), directory ("<dir>"), link ("<link>", not
// followed) and other thing ("<special>": a FIFO, a socket) under a root, by
// path relative to it.
typedef std::map<std::string, std::string> Files;
Files filesUnder(const std::string& root);

// Names of leftover temporary files among `files`.
std::vector<std::string> temporariesIn(const Files& files);

// Everything handed to the card's writer on the card, as before a look at
// the card from outside the game.
void waitForCard();

// Each file of `before` and of `after` is, in `now`, exactly as it was
// before or exactly as it is after (a file in neither may be absent).
void expectEachFileOldOrNew(const Files& before, const Files& after, const Files& now);

// No file of `before` has gone or become shorter in `now`, and every
// directory of `before` is still one.
void expectNothingLost(const Files& before, const Files& now);

class CardGame : public ::testing::Test {
public:
    static constexpr const char* GAME = "exp/ann/quenlorix_brakkal2/";

    ScratchDir gameDir;  // the working directory: data/, lang/ and records.dat
    ScratchDir card;     // BRAKKAL2_CARD
    bool running = false;

    void SetUp() override;
    void TearDown() override;

    // Ann's profile, language english, as the active one.
    void writeProfile(const std::string& config = "name=Ann\nlang=english\n");
    // Lays out data/ (a link per file) and lang/ (copies) in the game directory.
    void installGameData(bool data = true, bool lang = true);

    // The real start-up; false when it failed.
    bool start();
    // Splash, menu, then a game of `playFrames` frames with a player who
    // walks and jumps. The game is in play afterwards (or paused, if a
    // frame asked for it).
    void playSomeFrames(int playFrames = 40);
    void runFrames(int frames);
    // The real shutdown (which saves the score table).
    void stop();
    // A first start with a normal card, a game, an unlock and a new best
    // score, then the shutdown: the card as a player has it.
    void prepareKnownGame();

    // Every file of the card and the game directory's own files
    // ("records.dat", with "game/" before the name).
    Files allFiles() const;
    // Puts the card and records.dat back to `files`.
    void restoreFiles(const Files& files);
    // Opens the store again on what the card holds now, as a new start does.
    void reopenStore();
    // The score table read again from records.dat.
    void reloadScores();

    // The store still answers: the player's name, and an unlock of `id` that
    // reaches the card once the card works.
    void expectStoreAnswers(int id);

    std::string inGame(const std::string& name) const { return std::string(GAME) + name; }

private:
    std::unique_ptr<InDirectory> inGameDir;
};
