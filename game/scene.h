// Drawing of the play field and the status line.
#pragma once

void drawScene();
