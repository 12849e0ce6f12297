/*
 * Sets up the card directory on first use and hands out paths inside it. The path functions go
 * through benchCard(), so whichever is called first makes the card. A non-empty cardDir marks it
 * as made, and cardIsOurs decides whether benchRemoveCard() may delete it.
 */
#include "bench/bench_card.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "store/card_writer.h"

namespace fs = std::filesystem;

static std::string cardDir;
static bool cardIsOurs = false;

static void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

static void writeProfile() {
    fs::path root = benchStoreRoot();
    if (!fs::exists(root / "activeexp")) writeFile(root / "activeexp", std::string(BENCH_PROFILE) + "\n");
    fs::path config = fs::path(benchProfileDir()) / "exp.cfg";
    if (!fs::exists(config))
        writeFile(config, std::string("name=") + BENCH_PLAYER + "\nlang=" + BENCH_LANGUAGE + "\n");
}

const std::string& benchCard() {
    if (!cardDir.empty()) return cardDir;
    const char* given = getenv("BRAKKAL2_CARD");
    if (given && *given) {
        cardDir = given;
    } else {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brakkal2-bench-XXXXXX";
        // mkdtemp replaces the six X in the string itself, so afterwards `pattern` holds the real
        // path.
        if (!mkdtemp(pattern.data())) abort();
        cardDir = pattern;
        cardIsOurs = true;
        // Processes started from here inherit the variable, use the same card and leave its
        // removal to this one.
        setenv("BRAKKAL2_CARD", cardDir.c_str(), 1);
    }
    // cardDir has to be set by now: writeProfile() calls back into benchCard(), which would
    // otherwise recurse.
    writeProfile();
    return cardDir;
}

std::string benchStoreRoot() { return benchCard() + "/exp/"; }

std::string benchProfileDir() { return benchStoreRoot() + BENCH_PROFILE + "/"; }

void benchForgetGames() {
    // Nothing of the card's writer may land in what is removed.
    expstore::cardFlush(expstore::CARD_FLUSH_BOUND_MS);
    std::error_code ignored;
    // exp.cfg stays, because the profile cannot be read without it.
    for (const fs::directory_entry& entry : fs::directory_iterator(benchProfileDir()))
        if (entry.path().filename() != "exp.cfg") fs::remove_all(entry.path(), ignored);
}

void benchRemoveCard() {
    if (!cardIsOurs) return;
    std::error_code ignored;
    fs::remove_all(cardDir, ignored);
    cardDir.clear();
    cardIsOurs = false;
}
