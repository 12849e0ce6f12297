// Bytes from a file, the command line or the environment, made safe to
// repeat in a message on a terminal, by the store's rule (store/shown_bytes.h),
// which its own messages follow too.
#pragma once
#include <string>

// Control characters (C0, DEL and the C1 range, as UTF-8 or as lone bytes)
// become \xNN and a backslash becomes \\, as expstore shows the card's
// texts; whole UTF-8 characters stay, so that a player's é still reads as é.
// Any other byte that is no part of a UTF-8 character is shown as \xNN.
std::string platformShownBytes(const std::string& bytes);
