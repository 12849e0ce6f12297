#include "platform/random.h"

// glibc's default generator: an additive feedback generator over 31 words,
// r[i] = r[i - 31] + r[i - 3] (mod 2^32), each output being a word without its
// lowest bit. The 31 words start from the seed through the Park-Miller
// generator, 16807 * r mod (2^31 - 1), and the first 310 outputs are dropped.
namespace {

constexpr int WORDS = 31;
constexpr int SEPARATION = 3;
constexpr int DROPPED = 10 * WORDS;

uint32_t words[WORDS];
int front = SEPARATION;  // the word that the next output adds to
int rear = 0;            // the word added to it
bool seeded = false;

int32_t draw() {
    uint32_t sum = words[front] + words[rear];
    words[front] = sum;
    front = (front + 1) % WORDS;
    rear = (rear + 1) % WORDS;
    return int32_t(sum >> 1);
}

}  // namespace

void seedRandom(uint32_t seed) {
    // Zero would leave every word zero; glibc takes 1 for it.
    if (seed == 0) seed = 1;
    // glibc keeps the seed as a signed 32-bit word: a seed above 2^31 starts
    // the Park-Miller steps from a negative number, with C's division
    // rounding toward zero.
    int64_t word = int32_t(seed);
    words[0] = uint32_t(word);
    for (int i = 1; i < WORDS; i++) {
        int64_t high = word / 127773;
        int64_t low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0) word += 2147483647;
        words[i] = uint32_t(word);
    }
    front = SEPARATION;
    rear = 0;
    for (int i = 0; i < DROPPED; i++) draw();
    seeded = true;
}

int32_t nextRandom() {
    // Without a seed, rand() behaves as if seeded with 1.
    if (!seeded) seedRandom(1);
    return draw();
}
