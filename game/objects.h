// The falling object, its seven powers, and the ray.
#pragma once

void updateObject();
int heroTouchesObject();
void collectObject();
void rollRay();
