#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/replay.h"
#include "tests/headless/headless.h"
#include "tests/support/failing_files.h"
#include "tests/support/test_support.h"

namespace {

const std::string MAGIC = "BRAKKAL2 REPLAY\n";

ReplayWorld sampleWorld() {
    ReplayWorld world;
    world.hasProfile = true;
    world.playerName = "Annabelle";
    world.language = "german";
    world.gameFiles.push_back({"exp.dat", false, std::string("\x06\0\0\0\x0a\0\0\0\0\0\0\0\x01\0\0\0", 16)});
    world.gameFiles.push_back({"exp.desc.french", true, ""});
    world.scoreTable = std::string(140, '\x07');
    return world;
}

// A recording of a world and two frames, for the tests to damage.
std::string recordSample(const ScratchDir& dir, const std::string& name) {
    std::string path = dir.file(name);
    headlessFixSeconds(0x01020304);
    EXPECT_TRUE(platformStartRecording(path));
    platformSeconds();
    platformRecordWorld(sampleWorld());
    replayRecordFrame(buttonsHeld({BUTTON_B}), WindowEvents());
    replayRecordTicks(1016);
    replayRecordFrame(buttonsPressed({BUTTON_X}), WindowEvents());
    platformFinishRecording();
    return dir.read(name);
}

TEST(Replay, GivesBackSecondsFramesClockReadingsAndTheWorldInOrder) {
    ScratchDir dir;
    std::string path = dir.file("session.replay");
    ASSERT_TRUE(platformStartRecording(path));
    uint32_t seed = platformSeconds();
    platformRecordWorld(sampleWorld());
    ButtonFrame first = buttonsPressed({BUTTON_A, BUTTON_LEFT});
    WindowEvents focus;
    focus.focusLost = true;
    replayRecordFrame(first, focus);
    // Readings that go back, jump far and wrap around all survive.
    const uint32_t readings[] = {1000, 1016, 1015, 0x7FFFFFFF, 0xFFFFFFF0u, 5};
    for (uint32_t t : readings) replayRecordTicks(t);
    replayRecordFrame(buttonsHeld({BUTTON_START}), WindowEvents());
    platformFinishRecording();

    ASSERT_TRUE(platformStartReplay(path, false)) << platformReplayError();
    EXPECT_TRUE(platformReplayWarnings().empty());
    const ReplayWorld& world = platformReplayWorld();
    ReplayWorld expected = sampleWorld();
    EXPECT_TRUE(world.hasProfile);
    EXPECT_EQ(world.playerName, expected.playerName);
    EXPECT_EQ(world.language, expected.language);
    ASSERT_EQ(world.gameFiles.size(), 2u);
    EXPECT_EQ(world.gameFiles[0].name, "exp.dat");
    EXPECT_EQ(world.gameFiles[0].bytes, expected.gameFiles[0].bytes);
    EXPECT_FALSE(world.gameFiles[0].unreadable);
    EXPECT_TRUE(world.gameFiles[1].unreadable);
    EXPECT_EQ(world.scoreTable, expected.scoreTable);

    EXPECT_EQ(platformSeconds(), seed);
    platformReadButtons();
    EXPECT_EQ(platformButtons().held, first.held);
    ASSERT_EQ(platformButtons().pressCount, 2);
    EXPECT_EQ(platformButtons().presses[1], BUTTON_LEFT);
    EXPECT_TRUE(platformWindowEvents().focusLost);
    for (uint32_t t : readings) EXPECT_EQ(platformTicks(), t);
    EXPECT_EQ(platformTicks(), 5u) << "the last reading repeats once they run out";
    platformReadButtons();
    EXPECT_TRUE(platformButtonHeld(BUTTON_START));
    EXPECT_FALSE(platformReplayFinished());
    EXPECT_EQ(platformReplayFramesPlayed(), 2);
    platformReadButtons();
    EXPECT_TRUE(platformReplayFinished());
    EXPECT_TRUE(platformWindowEvents().closeRequested) << "a finished replay ends the session";
    platformStopReplay();
}

// A reading belongs to the frame whose buttons came before it: a frame that
// asks for more readings than it recorded gets its last one again, one that
// asks for fewer leaves the rest, and neither moves the frames after it.
TEST(Replay, EachFrameGetsBackItsOwnClockReadings) {
    ScratchDir dir;
    std::string path = dir.file("frames.replay");
    ASSERT_TRUE(platformStartRecording(path));
    platformRecordWorld(sampleWorld());
    replayRecordTicks(7);  // the start-up's
    replayRecordFrame(ButtonFrame(), WindowEvents());
    replayRecordTicks(100);
    replayRecordTicks(116);
    replayRecordFrame(ButtonFrame(), WindowEvents());
    replayRecordTicks(200);
    replayRecordFrame(ButtonFrame(), WindowEvents());  // reads no clock
    replayRecordFrame(ButtonFrame(), WindowEvents());
    replayRecordTicks(300);
    platformFinishRecording();

    const struct {
        const char* name;
        std::vector<int> asked;  // readings asked at the start-up, then in each frame
        std::vector<std::vector<uint32_t>> given;
    } cases[] = {
        {"as recorded", {1, 2, 1, 0, 1}, {{7}, {100, 116}, {200}, {}, {300}}},
        {"one more in every frame", {2, 3, 2, 1, 2}, {{7, 7}, {100, 116, 116}, {200, 200}, {200}, {300, 300}}},
        {"one fewer in every frame", {0, 1, 0, 0, 0}, {{}, {100}, {}, {}, {}}},
        {"none, then all", {0, 0, 0, 0, 1}, {{}, {}, {}, {}, {300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(platformStartReplay(path, false)) << platformReplayError();
        for (size_t frame = 0; frame < c.asked.size(); frame++) {
            if (frame > 0) platformReadButtons();
            std::vector<uint32_t> given;
            for (int i = 0; i < c.asked[frame]; i++) given.push_back(platformTicks());
            EXPECT_EQ(given, c.given[frame]) << "frame " << frame;
        }
        platformStopReplay();
    }
}

std::string u32(uint32_t value) { return littleEndian(value, 4); }

// Files that are no replay, or none this game can play, are refused before
// anything is read into memory, with a message that says why.
TEST(Replay, RefusesWhatItCannotPlayAndSaysWhy) {
    ScratchDir dir;
    std::string good = recordSample(dir, "good.replay");
    // The header, the seconds, then the world.
    const size_t worldAt = MAGIC.size() + 4 + 5;
    ASSERT_EQ(good[worldAt], 'W');
    uint32_t worldLength = 0;
    for (int i = 0; i < 4; i++) worldLength |= uint32_t(uint8_t(good[worldAt + 1 + i])) << (8 * i);
    std::string withoutWorld = good.substr(0, worldAt) + good.substr(worldAt + 5 + worldLength);
    std::string worldTooLong = good;
    worldTooLong.replace(worldAt + 1, 4, u32(uint32_t(good.size())));
    std::string tooManyFiles = good;
    // The file count follows the flags and the two texts of the world.
    size_t countAt = worldAt + 5 + 1 + 4 + sampleWorld().playerName.size() + 4 + sampleWorld().language.size();
    tooManyFiles.replace(countAt, 4, u32(MAX_WORLD_FILES + 1));

    dir.write("foreign", "not a replay at all, no, not at all");
    dir.write("short", MAGIC);
    dir.write("version0", MAGIC + u32(0));
    dir.write("version3", MAGIC + u32(3) + "F");
    dir.write("no-world", withoutWorld);
    dir.write("world-too-long", worldTooLong);
    dir.write("too-many-files", tooManyFiles);
    dir.makeDir("directory");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // A sparse file: as large as it says without taking the disk.
    dir.write("huge", good);
    ASSERT_EQ(truncate(dir.file("huge").c_str(), off_t(MAX_REPLAY_BYTES) + 1), 0);

    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.file("foreign"), "not a Brakkal 2 replay"},
        {dir.file("missing"), "No such file or directory"},
        {dir.file("short"), "too short for a replay"},
        {dir.file("version0"), "a replay of version 0, which this game cannot play (it plays 1 to 2)"},
        {dir.file("version3"), "a replay of version 3, which this game cannot play (it plays 1 to 2)"},
        {dir.file("no-world"), "it holds no record of the player's world"},
        {dir.file("world-too-long"), "its record of the player's world is damaged"},
        {dir.file("too-many-files"), "its record of the player's world is damaged"},
        {dir.file("directory"), "not a regular file"},
        {dir.file("fifo"), "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir.file("huge"), "too large for a replay (33554433 bytes, at most 33554432)"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(platformStartReplay(c.path, false)) << c.path;
        EXPECT_EQ(platformReplayError(), c.message) << c.path;
        EXPECT_FALSE(platformReplaying());
    }
    EXPECT_TRUE(platformStartReplay(dir.file("good.replay"), false)) << "the same bytes, whole, play";
    platformStopReplay();
}

TEST(Replay, PlaysUpToDamageInTheBodyAndWarns) {
    ScratchDir dir;
    std::string bytes = recordSample(dir, "cut.replay");
    dir.write("cut.replay", bytes.substr(0, bytes.size() - 2));  // the last frame is cut short

    ASSERT_TRUE(platformStartReplay(dir.file("cut.replay"), false));
    ASSERT_EQ(platformReplayWarnings().size(), 1u);
    EXPECT_EQ(platformReplayWarnings()[0], "damaged after frame 1; it plays up to there and may end differently");
    platformReadButtons();
    EXPECT_TRUE(platformButtonHeld(BUTTON_B));
    platformReadButtons();
    EXPECT_TRUE(platformReplayFinished());
    platformStopReplay();
}

// What the game recorded before the world was kept: the header of version 1
// and the same records.
TEST(Replay, AVersionOneFilePlaysInTheFreshWorldWithAWarning) {
    ScratchDir dir;
    std::string frame = "F" + u32(1u << BUTTON_A) + std::string(1, '\0') + std::string(1, '\1') +
                        std::string(1, char(BUTTON_A));
    dir.write("old.replay", MAGIC + u32(1) + "S" + u32(1234567) + "T" + std::string(1, '\x10') + frame);

    ASSERT_TRUE(platformStartReplay(dir.file("old.replay"), false)) << platformReplayError();
    ASSERT_EQ(platformReplayWarnings().size(), 1u);
    EXPECT_NE(platformReplayWarnings()[0].find("version 1"), std::string::npos);
    const ReplayWorld& world = platformReplayWorld();
    EXPECT_TRUE(world.hasProfile);
    EXPECT_EQ(world.playerName, "player");
    EXPECT_EQ(world.language, "english");
    EXPECT_TRUE(world.gameFiles.empty());
    EXPECT_TRUE(world.scoreTable.empty()) << "no score table: the default one";
    EXPECT_EQ(platformSeconds(), 1234567u);
    EXPECT_EQ(platformTicks(), 8u);
    platformReadButtons();
    EXPECT_TRUE(platformButtonHeld(BUTTON_A));
    platformStopReplay();

    // A world record in a version 1 file is damage, not a world.
    dir.write("odd.replay", MAGIC + u32(1) + frame + "W" + u32(0));
    ASSERT_TRUE(platformStartReplay(dir.file("odd.replay"), false));
    EXPECT_EQ(platformReplayWorld().playerName, "player");
    EXPECT_EQ(platformReplayWarnings().size(), 2u);
    platformStopReplay();
}

// A player's old recording stays until the new one can be played: a start
// that fails (no world recorded) leaves it untouched, and the new one takes
// its place at its first frame, so that whatever ends the game from there on
// leaves the new recording in place.
TEST(Replay, ARecordingReplacesTheOldFileAtItsFirstFrame) {
    ScratchDir dir;
    const std::string old = recordSample(dir, "old.replay");
    dir.write("best.replay", old);

    ASSERT_TRUE(platformStartRecording(dir.file("best.replay")));
    EXPECT_EQ(dir.read("best.replay"), old) << "opening the recording changes nothing";
    platformFinishRecording();
    EXPECT_EQ(dir.read("best.replay"), old) << "a game that never started records nothing";
    EXPECT_EQ(dir.namesBesides({"old.replay", "best.replay"}), std::vector<std::string>());

    ASSERT_TRUE(platformStartRecording(dir.file("best.replay")));
    platformRecordWorld(sampleWorld());
    EXPECT_EQ(dir.read("best.replay"), old) << "before the first frame";
    replayRecordFrame(buttonsHeld({BUTTON_A}), WindowEvents());
    std::string atFirstFrame = dir.read("best.replay");
    EXPECT_NE(atFirstFrame, old) << "the first frame puts the recording in place";
    EXPECT_EQ(dir.namesBesides({"old.replay", "best.replay"}), std::vector<std::string>());
    for (int frame = 0; frame < 349; frame++) replayRecordFrame(buttonsHeld({BUTTON_B}), WindowEvents());
    platformFinishRecording();
    EXPECT_GT(dir.read("best.replay").size(), atFirstFrame.size()) << "later frames go to the same file";

    ASSERT_TRUE(platformStartReplay(dir.file("best.replay"), false)) << platformReplayError();
    EXPECT_EQ(platformReplayFramesRecorded(), 350);
    EXPECT_EQ(platformReplayWorld().playerName, "Annabelle");
    platformStopReplay();
}

// What a recording holds on the card while the game runs, which is all
// that a crash or a kill leaves: whole records up to the last safe point,
// brought up to date every 300 frames, never a record cut in two.
TEST(Replay, ARecordingInProgressIsAlwaysAWholeReplay) {
    ScratchDir dir;
    ASSERT_TRUE(platformStartRecording(dir.file("live.replay")));
    platformRecordWorld(sampleWorld());
    const struct {
        int framesRecorded;
        int framesOnCard;
    } steps[] = {
        {1, 1},      // put in place
        {300, 1},    // one frame short of the next safe point
        {301, 301},  // the safe point
        {700, 601},
    };
    int recorded = 0;
    for (const auto& step : steps) {
        for (; recorded < step.framesRecorded; recorded++) {
            replayRecordTicks(uint32_t(recorded) * 16);
            replayRecordFrame(buttonsPressed({BUTTON_A, BUTTON_LEFT}), WindowEvents());
        }
        ASSERT_TRUE(platformStartReplay(dir.file("live.replay"), false)) << platformReplayError();
        EXPECT_EQ(platformReplayFramesRecorded(), step.framesOnCard) << "after " << recorded << " frames";
        EXPECT_TRUE(platformReplayWarnings().empty()) << "after " << recorded << " frames";
        platformStopReplay();
    }
    platformFinishRecording();
    ASSERT_TRUE(platformStartReplay(dir.file("live.replay"), false));
    EXPECT_EQ(platformReplayFramesRecorded(), 700) << "the finish writes the rest";
    platformStopReplay();
}

// The recording's file operations go through the store's file layer, in the
// order that keeps it whole: the temporary filled and flushed, renamed over
// the target, the directory flushed; at the finish the rest flushed.
TEST(Replay, ARecordingReachesTheCardThroughTheFileLayer) {
    ScratchDir dir;
    fileStartTrace();
    ASSERT_TRUE(platformStartRecording(dir.file("traced.replay")));
    platformRecordWorld(sampleWorld());
    replayRecordFrame(buttonsHeld({BUTTON_A}), WindowEvents());
    replayRecordFrame(buttonsHeld({BUTTON_A}), WindowEvents());
    platformFinishRecording();
    std::vector<FileTraceEntry> trace = fileStopTrace();

    std::vector<std::string> steps;
    for (const FileTraceEntry& entry : trace) {
        std::string name = std::filesystem::path(entry.path).filename();
        if (entry.path == dir.path()) name = "DIR";
        if (name.rfind(".traced.replay.", 0) == 0) name = "TEMP";
        std::string step = entry.kind == FILE_OPEN_WRITE ? "create " : entry.kind == FILE_OPEN_READ ? "open "
                         : entry.kind == FILE_WRITE      ? "write "
                         : entry.kind == FILE_SYNC       ? "sync "
                         : entry.kind == FILE_RENAME     ? "rename "
                         : entry.kind == FILE_CLOSE      ? "close "
                                                         : "other ";
        step += name;
        if (entry.kind == FILE_RENAME) step += " to " + std::filesystem::path(entry.target).filename().string();
        steps.push_back(step);
    }
    const std::vector<std::string> expected = {
        "create TEMP",                       // at the start
        "write TEMP",  "sync TEMP",          // at the first frame: the header, world and frame on the card,
        "rename TEMP to traced.replay",      // then in place
        "open DIR",    "sync DIR", "close DIR",
        "write TEMP",  "sync TEMP",          // the finish: the second frame
        "close TEMP",
    };
    EXPECT_EQ(steps, expected);
}

// A card that fails under the recording: before the recording is in place
// the player's old file stays; after, the recording plays up to where the
// card failed. Either way the player is told.
TEST(Replay, ARecordingOnAFailingCardKeepsWhatItCan) {
    ScratchDir dir;
    const std::string old = recordSample(dir, "old.replay");
    const struct {
        const char* name;
        int kinds;
        int nth;  // among the recording's operations of those kinds
        bool oldKept;
        int framesPlayable;
    } cases[] = {
        {"the first flush fails", FILE_SYNC, 1, true, 0},
        {"the rename fails", FILE_RENAME, 1, true, 0},
        {"the card fills up at a later safe point", FILE_WRITE, 2, false, 1},
        {"the last flush fails", FILE_SYNC, 3, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("best.replay", old);
        fileInjectFault(c.kinds, c.nth, c.kinds == FILE_WRITE ? ENOSPC : EIO, false, "");
        testing::internal::CaptureStderr();
        EXPECT_TRUE(platformStartRecording(dir.file("best.replay")));
        platformRecordWorld(sampleWorld());
        for (int frame = 0; frame < 400; frame++) replayRecordFrame(buttonsHeld({BUTTON_A}), WindowEvents());
        platformFinishRecording();
        std::string told = testing::internal::GetCapturedStderr();
        fileClearFault();
        EXPECT_NE(told.find("brakkal2: the recording"), std::string::npos) << told;
        EXPECT_EQ(dir.namesBesides({"old.replay", "best.replay"}), std::vector<std::string>());
        if (c.oldKept) {
            EXPECT_EQ(dir.read("best.replay"), old);
            continue;
        }
        ASSERT_TRUE(platformStartReplay(dir.file("best.replay"), false)) << platformReplayError();
        EXPECT_GE(platformReplayFramesRecorded(), c.framesPlayable);
        EXPECT_EQ(platformReplayWorld().playerName, "Annabelle");
        platformStopReplay();
    }
}

// Only a regular file, or none, is replaced; a link keeps pointing at the
// new recording.
TEST(Replay, ARecordingReplacesNothingButARegularFile) {
    ScratchDir dir;
    dir.makeDir("directory");
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    for (const char* name : {"directory", "fifo"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platformStartRecording(dir.file(name)));
        EXPECT_EQ(platformReplayError(), "not a regular file");
    }
    EXPECT_FALSE(platformStartRecording("/dev/null"));

    dir.makeDir("kept");
    dir.write("kept/target.replay", "old");
    ASSERT_EQ(symlink("kept/target.replay", dir.file("link.replay").c_str()), 0);
    std::string made = recordSample(dir, "link.replay");
    struct stat status;
    ASSERT_EQ(lstat(dir.file("link.replay").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
    EXPECT_EQ(dir.read("kept/target.replay").compare(0, MAGIC.size(), MAGIC), 0);
}

TEST(Replay, ARecordingThatCannotBeCreatedSaysWhy) {
    ScratchDir dir;
    EXPECT_FALSE(platformStartRecording(dir.file("no/such/dir/x.replay")));
    EXPECT_EQ(platformReplayError(), "No such file or directory");
    EXPECT_FALSE(platformRecording());
}

}  // namespace
