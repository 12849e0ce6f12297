// Where the game finds its data and keeps the player's files.
#pragma once
#include <string>

// Moves the working directory to the game's own directory (the one holding
// data/ and lang/), wherever the program was started from. Must run before
// anything reads a data path, the language list included.
void platformEnterGameDirectory();

// Mount point of the SD card that holds the achievement store: "/mnt/sd" on
// the console; on a desktop $BRAKKAL2_CARD, or a directory of the user's.
std::string platformCardMountPoint();

// Whether the card's directory may be made when it is missing: only the
// desktop's own default card; a card the player named must be there.
bool platformCardMayBeCreated();

// Directory for the files the game writes on a desktop (scores,
// screenshots); the working directory on the console. Ends with "/".
std::string platformUserDataDir();

// The user's own data directory for the game ($XDG_DATA_HOME/brakkal2/ or
// ~/.local/share/brakkal2/); screenshots go there. Ends with "/".
std::string platformPersonalDataDir();

// Creates directories along a path (mode 0755); false when it cannot.
bool platformMakeDirectories(const std::string& path);
