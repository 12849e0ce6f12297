// A player's profile for the achievement store where the console's own
// programs are missing: on a desktop, nobody else creates one.
#pragma once

// On a desktop, when the store's root has no active profile yet, creates one
// named after the user's login with the language of the user's locale.
// Call after expSetStoreRoot(). Does nothing on the console.
void platformPrepareDesktopProfile();
