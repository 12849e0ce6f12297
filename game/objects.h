// The falling object, the powers it grants (game/powers.h), and the ray.
#pragma once

void updateObject();
int heroTouchesObject();
void collectObject();
void rollRay();
