// The title menu's items, top to bottom: Up and Down move the selection
// round the list, a face button chooses the selected item.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/game_flow.h"
#include "localisation/text_lines.h"
#include "screens/text_places.h"

struct MenuItem {
    int32_t line;
    void (*choose)();
};

// Sets quitRequested: the game ends after this frame.
void leaveProgram();

// A new item takes a row here, its text line and its place follow from it.
inline constexpr MenuItem menuItems[] = {
    {LINE_MENU_START, startNewGame},
    {LINE_MENU_QUIT, leaveProgram},
};
constexpr int32_t MENU_ITEMS = int32_t(sizeof menuItems / sizeof menuItems[0]);

constexpr TextPlace menuItemPlace(int32_t item) {
    return {menuItems[item].line, MENU_ITEM_X, MENU_FIRST_ITEM_Y + MENU_ITEM_SPACING * item};
}
