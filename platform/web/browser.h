// The game in a web browser: the page's animation callbacks drive the
// frames, and the page hands in its keys and focus (platform/web/page/).
//
// A browser page must not block: instead of the desktop's loop with its
// pacing sleep, the browser calls back once a display refresh and the game
// runs the frames that are due, 16 ms apart. Under Node, which may block, the
// frames simply run one after another.
#pragma once

// Runs `frame` until `done()`, then `finish()`, whose result is the exit
// status. Never returns.
[[noreturn]] void platformRunBrowserLoop(void (*frame)(), bool (*done)(), int (*finish)());
