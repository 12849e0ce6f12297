// The hero's moves in one play frame: walking, climbing, jumping, flying and
// falling. The buttons are those of play.leftHeld, rightHeld and jumpHeld.
#pragma once

void walkHero();
void showStandingPicture();
void jumpOrFall();
