// The state of a running game: one record, the game globals beside it, the
// three lists of rocks and explosions, and the rule constants.
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t WALK_STEP = 2;
constexpr int32_t FALL_STEP = 2;
constexpr int32_t MIN_FALLING_ROCKS = 1;
constexpr int32_t FLOOR_Y = 208;
constexpr uint32_t POWER_DURATION_MS = 30000;
constexpr int32_t RESPAWN_FRAMES = 60;
constexpr int32_t HERO_SIZE = 16;

enum ObjectState : int32_t {
    OBJECT_NONE = 0,
    OBJECT_RESTING = 1,
    OBJECT_FALLING = 2
};

enum ObjectKind : int32_t {
    HighJump = 1,
    JumpSpeed = 2,
    RockBreaker = 3,
    RunSpeed = 4,
    Fly = 5,
    Climb = 6,
    ExtraLife = 7,
    OBJECT_KIND_END
};
// Each kind has its row in the powers' table (game/powers.h).
constexpr int32_t OBJECT_KINDS = OBJECT_KIND_END - 1;

enum HeroState : int32_t {
    Normal = 0,
    Respawning = 4
};

struct PlayState {
    int32_t collected[OBJECT_KINDS];
    int32_t wellTop;
    int32_t fallDistance;
    int32_t climbFrames;
    int32_t rocksShattered;
    int32_t ringBlink;
    uint32_t lastPlayTicks;
    uint32_t powerStartTicks;
    int32_t objectX, objectY;
    int32_t objectState;
    int32_t objectKind;
    int32_t exitX, exitY;
    int32_t leftHeld, rightHeld, jumpHeld;
    int32_t heroX, heroY;
    int32_t heroState;
    int32_t jumpFrames;
    int32_t heroFrame;
    int32_t powerActive;
};

struct Rock {
    int32_t x;
    int32_t y;
    int32_t falling;
    int32_t variant;
};

// An explosion shows its pictures 0 to LAST_EXPLOSION_FRAME, one per drawn
// frame, and is then removed.
constexpr int32_t LAST_EXPLOSION_FRAME = 5;
struct Explosion {
    int32_t x;
    int32_t y;
    int32_t frame;
};

extern PlayState play;

extern int32_t score;
extern int32_t level;
extern int32_t lives;
extern int32_t rockWidth;
extern int32_t rockSize;
extern int32_t thunderOdds;
extern int32_t respawnTimer;
extern int32_t rayX;
extern int32_t rayFrames;
extern int32_t facingRight;
extern int32_t playStartReleased;

extern std::vector<Rock> fallingRocks;
extern std::vector<Rock> landedRocks;
extern std::vector<Explosion> explosions;

void resetCollected();
int allCollected();
