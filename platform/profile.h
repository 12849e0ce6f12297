// A player's profile for the achievement store where the console's own
// programs are missing: on a desktop, nobody else creates one.
#pragma once

// On a desktop, when the store's root has no active profile yet, makes one
// active: the profile named after the user's login when it is there already
// (its "exp.cfg" is never rewritten), else a new one with the language of the
// user's locale. A card named by BRAKKAL2_CARD that is not there is left
// alone, and said so on standard error: the game then runs without the
// store. Call after expSetStoreRoot(). Does nothing on the console.
void platformPrepareDesktopProfile();
