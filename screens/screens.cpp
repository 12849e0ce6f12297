/*
 * Holds the front-end record; menuSelection and menuRocks alias its fields.
 */
#include "screens/screens.h"

FrontEndState frontEnd;
int32_t& menuSelection = frontEnd.menuSelection;
std::vector<Rock>& menuRocks = frontEnd.menuRocks;
