// How the screens and the banner draw their texts: each rendered once and
// kept between frames, and kept encoded for fast drawing on the screen. The
// game does both (overlay/text_keeping.cpp, a file of its own); the
// benchmark and the tests link a policy of their own in its place to compare
// with fresh renders, at link time.
#pragma once

struct TextKeeping {
    bool keep;    // a kept text is drawn again without rendering it anew
    bool encode;  // kept texts are encoded at their first blit
};

TextKeeping textKeeping();
