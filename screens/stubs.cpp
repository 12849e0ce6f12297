// Placeholders until the menu, pause screen and score table are built.
#include "screens/highscores.h"
#include "screens/screens.h"

int32_t menuSelection = 0;
std::vector<Rock> menuRocks;
int32_t startReleased = 0;
std::vector<ScoreEntry> highScores;
int32_t highlightedRow = -1;
std::string recordsPath = RECORDS_FILE;

void menuFrame() {}
void pauseFrame() {}
void resetMenu() {}
int loadHighScores() { return 0; }
void appendDefaultHighScores() {}
void saveHighScores() {}
void insertHighScore() {}
