/*
 * Looks a place's text up in textTable on every draw, so a place holds a line number and never the
 * text itself.
 */
#include "screens/text_places.h"

#include "localisation/text_table.h"
#include "shell/shell.h"
#include "shell/text.h"

void drawPlaced(const TextPlace& place, int red, int green, int blue) {
    drawText(screen, textTable.line(place.line), place.x, place.y, red, green, blue);
}

void drawPlacedShadowed(const TextPlace& place, int red, int green, int blue) {
    drawShadowedText(screen, textTable.line(place.line), place.x, place.y, red, green, blue);
}
