// The game's achievements as the store holds them, read once when the
// achievements screen opens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AchievementEntry {
    int32_t id = 0;
    int32_t points = 0;
    bool unlocked = false;
    // Flagged by the game as a secret of play and still locked: the screen
    // shows a placeholder instead of its name, description and icon.
    bool secret = false;
    // In the player's language; empty when the store holds no text for it.
    std::string title;
    std::string description;
};

// Each achievement once, in the store's order: the first record of an id
// counts, as in every lookup of the store, and records with ids the store
// cannot hold are left out. Empty while the store is closed.
std::vector<AchievementEntry> readAchievementEntries();

// The points of all entries, and of those unlocked.
int64_t totalPoints(const std::vector<AchievementEntry>& entries);
int64_t earnedPoints(const std::vector<AchievementEntry>& entries);
