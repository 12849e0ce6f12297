/*
 * Hands the bytes to the store's escaping function and returns its result.
 */
#include "platform/shown_bytes.h"

#include "store/shown_bytes.h"

std::string platformShownBytes(const std::string& bytes) { return expstore::shownBytes(bytes); }
