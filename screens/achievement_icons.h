// Pictures of the achievements screen: each achievement's icon as the store
// keeps it on the card, greyed while locked; the neutral tile of a secret;
// the mark of an unlocked achievement. Surfaces returned belong to the
// caller, in the format of `screen`.
#pragma once

struct SDL_Surface;

constexpr int ACHIEVEMENT_ICON_SIDE = 24;

// Null when the card holds no icon for the id that the game can show: none,
// not a bitmap SDL reads, or larger than a small picture should be.
SDL_Surface* loadAchievementIcon(int id, bool greyed);

// A tile with a question mark, the same for every secret.
SDL_Surface* makeSecretIcon();

// A small tick, 7 pixels wide and 5 high, with its top-left corner at (x, y).
void drawCheckMark(SDL_Surface* surface, int x, int y, int red, int green, int blue);
