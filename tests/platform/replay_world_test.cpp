// A replay's world: what it keeps of the player's card and score table, the
// private copy it plays on, and a whole session recorded by one player and
// replayed by another.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "game/achievements.h"
#include "game/play_state.h"
#include "platform/buttons.h"
#include "platform/replay.h"
#include "game/highscores.h"
#include "game/records_file.h"
#include "screens/screens.h"
#include "app/replay_report.h"
#include "app/replay_world.h"
#include "shell/shell.h"
#include "store/exp.h"
#include "tests/headless/headless.h"
#include "tests/reliability/card_game.h"

namespace {

// Points the game's temporary files at a directory of the test's own.
class PrivateTemp {
public:
    // The member dir is built before this body runs, so its path exists by the time TMPDIR is set.
    // The last argument makes setenv replace a value that is already there.
    PrivateTemp() { setenv("TMPDIR", dir.path().c_str(), 1); }
    // A destructor's body runs before its members are destroyed, so TMPDIR is withdrawn while dir
    // still exists.
    ~PrivateTemp() { unsetenv("TMPDIR"); }
    bool empty() const { return filesUnder(dir.path()).empty(); }
    ScratchDir dir;
};

class ReplayWorldTest : public CardGame {
protected:
    // As a fixture member this is set up before the body of each test, so TMPDIR already points
    // here when a test enters a replay world. PortableReplay inherits it. CardGame, the base, is
    // constructed first and does not see the change.
    PrivateTemp temp;

    // Makes a name that exists but cannot be read as a file. Unlike taking away permissions, this
    // also works for a user whom permissions do not stop.
    void replaceByDirectory(const std::string& name) {
        std::filesystem::remove(card.file(name));
        card.makeDir(name);
    }
};

TEST_F(ReplayWorldTest, KeepsTheProfileTheGamesFilesAndTheScoreTable) {
    writeProfile("name=Annabelle\nlang=german\nother=kept by others\n");
    prepareKnownGame();  // Achievement 2 unlocked, 5000 points in the table
    replaceByDirectory(inGame("exp.desc.french"));  // there, but no file to read
    card.write(inGame("notes.txt"), "not the game's");
    // The capture takes no arguments, so what it is to keep must be in place beforehand: the store
    // root for the profile and files, and the global highScores for the table.
    expSetStoreRoot((card.path() + "/exp/").c_str());
    highScores = decodeScoreRows(gameDir.read("records.dat"));

    ReplayWorld world = captureReplayWorld();
    EXPECT_TRUE(world.hasProfile);
    EXPECT_EQ(world.playerName, "Annabelle");
    EXPECT_EQ(world.language, "german");
    EXPECT_EQ(world.scoreTable, gameDir.read("records.dat"));
    std::vector<std::string> names;
    for (const ReplayFile& file : world.gameFiles) {
        names.push_back(file.name);
        // A file that is there but cannot be read must still be listed by name, with the flag set
        // in place of its bytes. Only that one may carry the flag; the others must match the card
        // byte for byte.
        if (file.unreadable) {
            EXPECT_EQ(file.name, "exp.desc.french");
        } else {
            EXPECT_EQ(file.bytes, card.read(inGame(file.name))) << file.name;
        }
    }
    // The vector comparison fixes the order too: by name, whatever order the directory lists its
    // files in. notes.txt, written above, must be absent.
    const std::vector<std::string> expected = {"exp.dat",          "exp.desc.english", "exp.desc.french",
                                               "exp.desc.german",  "exp.desc.spanish", "exp.lang",
                                               "exp.summary"};
    EXPECT_EQ(names, expected) << "no icons, no title file, nothing of other programs";
}

TEST_F(ReplayWorldTest, ACardWithoutAProfileTheStoreCanReadIsKeptAsNone) {
    // In turn: no activeexp at all, one whose path climbs out of the store, and one naming a
    // profile that has no directory here.
    const char* const activeProfiles[] = {nullptr, "../outside\n", "nobody\n"};
    for (const char* active : activeProfiles) {
        std::error_code ignored;
        // The store is rebuilt for each case so that nothing of the one before remains. The
        // error_code overload reports a failure through its argument instead of throwing.
        std::filesystem::remove_all(card.file("exp"), ignored);
        card.makeDir("exp");
        if (active) card.write("exp/activeexp", active);
        expSetStoreRoot((card.path() + "/exp/").c_str());
        EXPECT_FALSE(captureReplayWorld().hasProfile) << (active ? active : "no activeexp");
    }
}

TEST_F(ReplayWorldTest, APrivateCopyOpensAsTheRecordedCardAndGoesAtTheEnd) {
    writeProfile("name=Annabelle\nlang=german\n");
    prepareKnownGame();
    replaceByDirectory(inGame("exp.desc.french"));
    expSetStoreRoot((card.path() + "/exp/").c_str());
    highScores = decodeScoreRows(gameDir.read("records.dat"));
    ReplayWorld world = captureReplayWorld();
    // Taken after the set-up and the capture, so any difference found at the end comes from the
    // time spent in the private world.
    Files playersFiles = allFiles();

    ASSERT_TRUE(enterReplayWorld(world)) << replayWorldError();
    // The comparison gives 0 only if recordsPath begins with the private directory, which shows
    // that the score file has moved off the player's own.
    EXPECT_EQ(recordsPath.compare(0, temp.dir.path().size(), temp.dir.path()), 0) << recordsPath;
    EXPECT_EQ(expInit(GAME_AUTHOR, GAME_TITLE), 2);
    EXPECT_STREQ(expPlayerName(), "Annabelle");
    EXPECT_STREQ(expLanguage(), "german");
    EXPECT_TRUE(expIsUnlocked(2));
    EXPECT_FALSE(expIsUnlocked(3));
    // Emptied so that the 5000 points below must come from the private score file, not from the
    // table decoded before entering.
    highScores.clear();
    ASSERT_EQ(loadHighScores(), 1);
    EXPECT_EQ(highScores[0].score, 5000);
    // Both writes are deliberate: an achievement that was still locked and a saved table give the
    // check of the player's files something to catch if a write went to the wrong place.
    expUnlock(3);
    saveHighScores();
    leaveReplayWorld();
    EXPECT_TRUE(temp.empty()) << "the private copy is gone";
    EXPECT_TRUE(allFiles() == playersFiles) << "the player's own files are untouched";
}

TEST_F(ReplayWorldTest, AWorldThatNamesOtherFilesIsRefused) {
    // Each name breaks the rule differently: a climb out of the directory, a climb hidden behind a
    // valid prefix, a file of the store that is not the game's, a prefix with no language after
    // it, and a leading dot.
    const char* const names[] = {"../../../escaped", "exp.desc.x/../../y", "activeexp", "exp.desc.", ".hidden"};
    for (const char* name : names) {
        // The default world is the base, so the one added file is the only thing that can cause
        // the refusal.
        ReplayWorld world = replayDefaultWorld();
        world.gameFiles.push_back({name, false, "bytes"});
        EXPECT_FALSE(enterReplayWorld(world)) << name;
        EXPECT_NE(replayWorldError().find(name), std::string::npos) << replayWorldError();
        EXPECT_TRUE(temp.empty()) << name;
    }
}

// A whole session recorded by Ann, in German, with achievements of her own
// already unlocked and her score table, then replayed by Zoé in French on a
// card that holds other unlocks: the same frames to the same end, and
// Zoé's files untouched.
class PortableReplay : public ReplayWorldTest {
protected:
    // What the recorded and replayed sessions must agree on. The checksum covers only the last
    // screen; the frame count and game values catch a drift that this picture would not show.
    struct Outcome {
        int frames, score, level, lives;
        std::string unlocked;
        uint32_t checksum;
        bool operator==(const Outcome& o) const {
            return frames == o.frames && score == o.score && level == o.level && lives == o.lives &&
                   unlocked == o.unlocked && checksum == o.checksum;
        }
    };

    // The session as the player plays it. An unlock mid-game, as the game's
    // rules make them, queues a banner that reads the clock.
    Outcome drive(bool recording) {
        // When recording, the script supplies 2 + 380 + 7 = 389 frames. When replaying, the loop
        // runs until the replay asks to quit, and the bound of 10000 keeps a replay that never
        // ends from hanging the test.
        int frames = 0;
        auto step = [&](const ButtonFrame& buttons) {
            // Buttons are queued only while recording. In a replay they come from the file, so the
            // empty ButtonFrame passed there has no effect.
            if (recording) headlessQueueButtons(buttons);
            runFrame();
            // This unlock comes from the driver, not from the recorded buttons, so both runs must
            // make it after the same frame. Frame 250 is pass i = 247 of the loop below, in the
            // middle of play.
            if (++frames == 250) expUnlock(3);
        };
        if (recording) {
            step(buttonsPressed({BUTTON_A}));
            step(buttonsPressed({BUTTON_A}));
            // A is pressed on every eighth pass, 48 times in all; the other passes hold right for
            // 32 and then left for 32.
            for (int i = 0; i < 380; i++)
                step(i % 8 == 0 ? buttonsPressed({BUTTON_A})
                                : buttonsHeld({i % 64 < 32 ? BUTTON_RIGHT : BUTTON_LEFT}));
            EXPECT_EQ(screenState, SCREEN_PLAY) << "the recorded game is still on";
            // The empty frames release the buttons between one menu step and the next.
            for (const ButtonFrame& b : {buttonsPressed({BUTTON_START}), ButtonFrame(), buttonsHeld({BUTTON_SELECT}),
                                         ButtonFrame(), buttonsPressed({BUTTON_UP}), ButtonFrame(),
                                         buttonsPressed({BUTTON_A})})
                step(b);
            EXPECT_TRUE(quitRequested) << "the session ends from the menu";
        } else {
            while (!quitRequested && frames < 10000) step(ButtonFrame());
        }
        Outcome outcome{frames, score, level, lives, "", frameChecksum(screen)};
        // Ids are added in ascending order, each followed by a space, so equal sets give equal
        // strings, such as "2 3 6 ".
        for (int id = 1; id <= GAME_ACHIEVEMENTS; id++)
            if (expIsUnlocked(id)) outcome.unlocked += std::to_string(id) + " ";
        return outcome;
    }
};

TEST_F(PortableReplay, EndsAsRecordedForAnotherPlayerLanguageAndCard) {
    setenv("USER", "ann", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    writeProfile("name=Ann\nlang=german\n");
    prepareKnownGame();
    ASSERT_TRUE(start());
    // Unlocked in a session of its own before the recording opens, so it belongs to the world that
    // is recorded and not to the recorded play.
    expUnlock(6);
    stop();
    ScratchDir out;
    std::string replay = out.file("session.replay");
    headlessFixSeconds(1700000000);
    ASSERT_TRUE(platformStartRecording(replay));
    ASSERT_TRUE(start());
    Outcome recorded = drive(true);
    stop();
    platformFinishRecording();
    // 2 comes from the prepared game, 6 from the earlier session and 3 from frame 250.
    EXPECT_EQ(recorded.unlocked, "2 3 6 ");

    // Zoé: another login and language, her own card with achievement 3
    // already unlocked, her own score table.
    ScratchDir zoesCard;
    setenv("BRAKKAL2_CARD", zoesCard.path().c_str(), 1);
    setenv("USER", "zoe", 1);
    setenv("LOGNAME", "zoe", 1);
    setenv("LANG", "fr_FR.UTF-8", 1);
    gameDir.write("records.dat", encodeScoreRows({}));
    // A short session of her own creates Zoé's profile and unlocks 3. Ann's recording starts with
    // 3 locked, so playing on Zoé's card by mistake would start from a different state.
    ASSERT_TRUE(start());
    expUnlock(3);
    stop();
    Files zoesFiles = filesUnder(zoesCard.path());
    std::string zoesScores = gameDir.read("records.dat");
    // Without this, two empty listings would compare equal and the check that her card is
    // untouched would prove nothing.
    ASSERT_NE(zoesFiles.find("exp/zoe/exp.cfg"), zoesFiles.end());

    // The order matters: loading the replay provides the world, entering it redirects the game's
    // files, and only then may the game start. The way out runs in reverse.
    ASSERT_TRUE(platformStartReplay(replay, false)) << platformReplayError();
    ASSERT_TRUE(enterReplayWorld(platformReplayWorld())) << replayWorldError();
    ASSERT_TRUE(start());
    Outcome replayed = drive(false);
    stop();
    leaveReplayWorld();
    platformStopReplay();

    // Compared one by one first so that a failure names the value that differs; the whole
    // comparison below adds score, level and lives.
    EXPECT_EQ(replayed.frames, recorded.frames);
    EXPECT_EQ(replayed.unlocked, recorded.unlocked);
    EXPECT_EQ(replayed.checksum, recorded.checksum) << "the last frame, banner and German texts included";
    EXPECT_TRUE(replayed == recorded);
    EXPECT_TRUE(filesUnder(zoesCard.path()) == zoesFiles) << "the replay never touches Zoé's card";
    EXPECT_EQ(gameDir.read("records.dat"), zoesScores) << "nor her score table";
    EXPECT_TRUE(temp.empty());
}

}  // namespace
