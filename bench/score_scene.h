// The scene of a landing: the heaviest play field in which a rock lands, so
// the score changes and the heap grows in the measured frame.
#pragma once

// Adds the landing to a play field set up as the heaviest one. Each frame
// shows a score that no frame showed before.
void prepareLanding();
// The next frame shows the first of those scores again.
void restartLandingScores();
