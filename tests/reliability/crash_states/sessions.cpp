#include "tests/reliability/crash_states/sessions.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "game/achievements.h"
#include "game/highscores.h"
#include "game/play_state.h"
#include "platform/buttons.h"
#include "platform/replay.h"
#include "store/exp.h"
#include "store/formats.h"
#include "tests/reliability/crash_states/recording_files.h"
#include "tests/support/test_support.h"

namespace {

const char* const PROFILE = "ann";
const char* const PLAYER = "Ann";
const char* const LANGUAGES[] = {"english", "german"};
// The player's pause after the last call: every cut after it is long after
// what the player was told.
const long long AFTER_THE_LAST_CALL_MS = 2000;

std::string cardRoot;

void useCard() {
    expSetStoreRoot((cardRoot + "/exp/").c_str());
    recordsPath = cardRoot + "/records.dat";
}

void reportUnlock(int id, int, const char*, const char*) {
    if (id > 0) recorderReportUnlock(id);
}

std::string textOf(const char* what, int id, const char* language) {
    return std::string(language) + " " + what + " " + std::to_string(id);
}

// What the game does at every start: the score table, the store, and the
// registration of the achievements, their texts and icons as one change.
void startGame() {
    highScores.clear();
    if (!loadHighScores()) appendDefaultHighScores();
    EXPECT_NE(expInit(GAME_AUTHOR, GAME_TITLE), 0);
    recorderSettled();
    expBeginChanges();
    for (const AchievementDefinition& a : achievementList) expAddAchievement(a.id, a.points, a.flag);
    for (const char* language : LANGUAGES) {
        for (const AchievementDefinition& a : achievementList)
            expSetAchievementText(a.id, textOf("title", a.id, language).c_str(),
                                  textOf("description", a.id, language).c_str(), language);
    }
    for (const AchievementDefinition& a : achievementList)
        expSetAchievementIcon(a.id, (sourceDir() + "/" + a.icon).c_str());
    expSetGameIcon((sourceDir() + "/" + GAME_ICON_FILE).c_str());
    expCommitChanges();
    expSetNotifyCallback(reportUnlock);
    recorderSettled();
}

void unlock(int id) {
    expUnlock(id);
    recorderSettled();
}

// A game over with `points`: the table saves itself when the score enters.
void endGameWith(int points) {
    score = points;
    int32_t before = highlightedRow;
    highlightedRow = -1;
    insertHighScore();
    if (highlightedRow >= 0) recorderReportScore(points, PLAYER);
    if (highlightedRow < 0) highlightedRow = before;
    recorderSettled();
}

// A card as a player has it: the profile, the game registered, an unlock
// and a best score.
void knownCard() {
    useCard();
    EXPECT_EQ(expCreateProfile(PROFILE, PLAYER, "english"), 1);
    startGame();
    unlock(1);
    endGameWith(650);
    EXPECT_EQ(expWaitForCard(), 1);
}

// A copy of the game killed while it writes: a child process whose file
// layer ends it at its `nth` flush from now.
void killedWhileWriting(int nth, void (*write)()) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        recorderExitAtSync(nth);
        write();
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer was not cut where it was meant to";
}

// The known card, with what two writers killed in the middle left: the
// records' and the summary's new versions beside them, not yet in place,
// and a score table's.
void cardWithLeftovers() {
    knownCard();
    killedWhileWriting(2, [] { expUnlock(9); });
    killedWhileWriting(1, [] { endGameWith(800); });
}

const char* const RECORDING = "new.replay";
// Past two safe points after the first (every 300 frames).
const int RECORDED_FRAMES = 700;

// The card, and a recording from an earlier session where the new one goes.
void cardWithARecording() {
    knownCard();
    FILE* old = fopen((cardRoot + "/" + RECORDING).c_str(), "wb");
    ASSERT_NE(old, nullptr);
    fputs("an earlier recording", old);
    fclose(old);
}

// A recorded session of some frames, as the game records one, then its end.
void recordSomeFrames() {
    ASSERT_TRUE(platformStartRecording(cardRoot + "/" + RECORDING)) << platformReplayError();
    platformRecordWorld(replayDefaultWorld());
    uint32_t ticks = 0;
    for (int frame = 0; frame < RECORDED_FRAMES; frame++) {
        ButtonFrame buttons;
        buttons.held = frame % 7 == 0 ? 1u : 0u;
        replayRecordFrame(buttons, WindowEvents());
        replayRecordTicks(ticks += 16);
        recorderIdle(16);
    }
    platformFinishRecording();
    recorderReportRecording();
    recorderSettled();
}

void firstStart() {
    useCard();
    EXPECT_EQ(expCreateProfile(PROFILE, PLAYER, "english"), 1);
    startGame();
    unlock(ACHIEVEMENT_FALL);
    endGameWith(610);
}

}  // namespace

const std::vector<SessionScript>& sessionScripts() {
    static const std::vector<SessionScript> scripts = {
        {"an unlock", knownCard, [] { unlock(4); }, ""},
        {"two unlocks in quick succession", knownCard,
         [] {
             unlock(5);
             // The next frame.
             recorderIdle(16);
             unlock(6);
         },
         ""},
        {"an unlock, then another two seconds later", knownCard,
         [] {
             unlock(7);
             recorderIdle(2000);
             unlock(8);
         },
         ""},
        {"a score save", knownCard, [] { endGameWith(700); }, ""},
        {"a start on a card with leftovers", cardWithLeftovers,
         [] {
             useCard();
             startGame();
             unlock(9);
             endGameWith(720);
         },
         ""},
        {"a first start", [] { useCard(); }, firstStart, ""},
        {"a recording's safe points", cardWithARecording, recordSomeFrames, RECORDING},
    };
    return scripts;
}

const CardLayout& sessionLayout() {
    static const CardLayout layout = [] {
        std::string profile = std::string("exp/") + PROFILE;
        CardLayout made;
        made.gameDir = profile + "/" + expstore::makeGameKey(GAME_AUTHOR) + "_" + expstore::makeGameKey(GAME_TITLE);
        made.marker = profile + "/update";
        made.records = "records.dat";
        made.recording = RECORDING;
        made.profileFiles = {"exp/activeexp", profile + "/exp.cfg"};
        return made;
    }();
    return layout;
}

RecordedSession recordSession(const SessionScript& script, const std::string& root) {
    RecordedSession session;
    session.name = script.name;
    session.root = root;
    cardRoot = root;
    script.prepare();
    session.initial = readCardImage(root);
    recorderStart();
    script.play();
    recorderIdle(AFTER_THE_LAST_CALL_MS);
    session.endMs = recorderNow();
    session.trace = recorderStop();
    session.after = readCardImage(root);
    std::string written = root + "/" + script.throughTheLayer;
    bool seen = *script.throughTheLayer == 0;
    for (const TraceEvent& event : session.trace) seen = seen || event.path == written || event.target == written;
    if (!seen) session.leftOut = std::string(script.throughTheLayer) + " is written past the file layer in this build";
    return session;
}

CheckResult checkCrashStates(const RecordedSession& session, const Trace& trace, const CardLayout& layout) {
    const size_t EXAMPLES = 8;
    CheckResult result;
    CrashStates states(session.initial, session.root, trace,
                       [&layout](const std::string& path) { return layout.checked(path); });
    result.problems = states.problems();
    CardImage final = states.finalImage();
    if (final.files != session.after.files || final.directories != session.after.directories)
        result.problems.push_back("the trace does not end on the card as it really stands");
    CardCheck check(layout, states);
    std::set<std::string> kinds;
    result.states = states.forEach(session.endMs, [&](const CrashState& state, const Cut& cut) {
        std::vector<std::string> found = check.violations(state, cut);
        if (found.empty()) return;
        result.violating++;
        // The first cut of each kind of violation (told apart by how it begins).
        for (const std::string& violation : found) {
            if (result.examples.size() < EXAMPLES && kinds.insert(violation.substr(0, 24)).second)
                result.examples.push_back(describeCut(trace, cut) + ": " + violation);
        }
    });
    return result;
}
