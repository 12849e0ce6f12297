// A language file as the game meets it in lang/: listed with its header
// lines, loaded, and every line number looked up.
#include <unistd.h>

#include "fuzz/fuzz_support.h"
#include "localisation/text_table.h"

// Lines longer than this end the reading of a file, so no text is longer.
static const size_t LONGEST_TEXT = 1023;
// Every line the game uses and more, and the highest numbers the table
// keeps and beyond.
static const int ASKED_FROM[] = {-2, 9990};
static const int ASKED_TO[] = {64, 10001};

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The table lists "./lang" of the working directory.
    return chdir(scratchDir().c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFile(scratchDir() + "/lang/fuzzed.txt", std::string(reinterpret_cast<const char*>(data), size));
    TextTable table;
    FUZZ_CHECK(table.languageCount() == 1);
    FUZZ_CHECK(touchText(table.languageName(0)) <= LONGEST_TEXT);
    FUZZ_CHECK(touchText(table.languageAuthor(0)) <= LONGEST_TEXT);
    FUZZ_CHECK(touchText(table.languageName(1)) == 0);
    for (int pass = 0; pass < 2; pass++) {
        table.load(0);
        FUZZ_CHECK(table.currentLanguage() == 0);
        for (int range = 0; range < 2; range++) {
            for (int n = ASKED_FROM[range]; n <= ASKED_TO[range]; n++) FUZZ_CHECK(touchText(table.line(n)) <= LONGEST_TEXT);
        }
    }
    return 0;
}
