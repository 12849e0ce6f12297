// Where the game finds its data and keeps the player's files.
#pragma once
#include <string>
#include <vector>

// Where the game's data (the directories data/ and lang/) was found.
enum GameDataPlace {
    DATA_NOT_FOUND,
    DATA_IN_WORKING_DIRECTORY,  // the console's game folder, or one the player started it in
    DATA_BESIDE_PROGRAM,        // a game folder holding the program
    DATA_INSTALLED,             // <prefix>/share/brakkal2 of an installed program
    DATA_IN_SOURCE_TREE,        // the source tree of the build the program runs from
};

struct GameDataSearch {
    GameDataPlace place = DATA_NOT_FOUND;
    std::string dir;                    // where the data is, when found
    std::vector<std::string> searched;  // every directory looked in, in order
};

// Looks for the data: in the working directory, beside the program, in the
// installed layout relative to the program (whatever prefix it was installed
// to), in the source tree when the program runs from its build directory,
// and in the directory the build was configured to install to.
GameDataSearch platformFindGameData(const std::string& workingDir, const std::string& programDir);

// The installed data directory relative to the installed program's own,
// as the build was configured ("../share/brakkal2").
const char* platformDataDirFromProgram();

// Finds the data and moves the working directory there, wherever the program
// was started from, keeping the folder it was started in. Must run before
// anything reads a data path, the language list included.
void platformEnterGameDirectory();

// A path the player gave (an option's file, BRAKKAL2_CARD) as it names the
// file from the folder they started the game in; absolute paths stay.
std::string platformPathFromStart(const std::string& path);
// The same from a given start folder ("" = the working directory, as for a
// program that never moved).
std::string platformPathFrom(const std::string& start, const std::string& path);
// What that search found.
const GameDataSearch& platformGameData();

// Mount point of the SD card that holds the achievement store: "/mnt/sd" on
// the console; on a desktop $BRAKKAL2_CARD (from the start folder), or a
// directory of the user's.
std::string platformCardMountPoint();

// Whether the card's directory may be made when it is missing: only the
// desktop's own default card; a card the player named must be there.
bool platformCardMayBeCreated();

// Whether the player's own data directory can be had: without HOME and
// XDG_DATA_HOME it is a new private folder, and false (said on standard
// error) when none can be made.
bool platformPersonalDataReady();

// Directory for the files the game writes ("records.dat"): the game's folder
// on the console, and on a desktop when the game runs from a folder the
// player can write; for an installed game the user's own data directory.
// Ends with "/" unless empty (the working directory).
std::string platformUserDataDir();

// The user's own data directory for the game ($XDG_DATA_HOME/brakkal2/ or
// ~/.local/share/brakkal2/, else a private folder made for this run);
// screenshots go there. Ends with "/".
std::string platformPersonalDataDir();

// Creates directories along a path (mode 0755); false when it cannot.
bool platformMakeDirectories(const std::string& path);
