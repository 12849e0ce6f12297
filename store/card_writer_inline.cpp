// The card's writer for a build without threads: every hand-over is written
// before the call returns, so there is never anything to wait for.
#include "store/card_queue.h"
#include "store/card_writer.h"

namespace expstore {

void cardHandOver(const std::vector<FileReplacement>& files, const std::string& marker) {
    CardBatch batch;
    batch.add(files, marker);
    writeCardBatch(batch);
}

ReadResult cardReadFile(const std::string& path, std::string& bytes, size_t limit, LinkUse links) {
    return readFileBytes(path, bytes, limit, links);
}

bool cardFlush(unsigned, std::vector<std::string>*) { return true; }

}  // namespace expstore
