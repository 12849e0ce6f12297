// "exp.summary", the game's five counters: the pure reader and writer, then
// the game's use of the store on a card that holds the input.
#include "fuzz/fuzz_support.h"
#include "store/formats.h"
#include "store/little_endian.h"

using namespace expstore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    ExpSummary summary = {1, 2, 3, 4, 5};
    parseSummary(bytes, summary);
    std::string written = summaryBytes(summary);
    FUZZ_CHECK(written.size() == SUMMARY_SIZE);
    if (size >= SUMMARY_SIZE) FUZZ_CHECK(written == bytes.substr(0, SUMMARY_SIZE));

    ExpSummary fromCard = {0, 0, 0, 0, 0};
    parseSummary(bytes, fromCard);
    resetCard(true);
    writeFile(gameDirectory() + "exp.summary", bytes);
    if (exerciseStore() == 0) return 0;
    // The start was counted on top of what the card held.
    std::string after = readFile(gameDirectory() + "exp.summary");
    FUZZ_CHECK(after.size() == SUMMARY_SIZE);
    FUZZ_CHECK(readLittleInt32(after, 16) == int32_t(uint32_t(fromCard.startCount) + 1));
    return 0;
}
