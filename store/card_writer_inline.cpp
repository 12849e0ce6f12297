// The card's writer for a build without threads: every hand-over is written
// before the call returns, so there is never anything to wait for. What the
// card refuses is tried again with the next hand-over.
#include "store/card_queue.h"
#include "store/card_writer.h"

namespace expstore {

static CardFailures& failures() {
    static CardFailures* account = new CardFailures;
    return *account;
}

static void writeNow(PendingWrites& batch) {
    failures().retryBefore(batch);
    if (!batch.empty()) failures().note(writePending(batch));
}

void cardHandOver(const CardGroup& group) {
    PendingWrites batch;
    batch.add(group);
    writeNow(batch);
}

ReadResult cardReadFile(const std::string& path, std::string& bytes, size_t limit, LinkUse links) {
    if (const FileReplacement* refused = failures().retry.find(path)) return readHandedOver(*refused, bytes, limit);
    return readFileBytes(path, bytes, limit, links);
}

bool cardFlush(unsigned) { return true; }

void cardRetry() {
    PendingWrites batch;
    writeNow(batch);
}

std::vector<UnwrittenFile> cardUnwritten() { return failures().reasons; }

void cardForget(const std::string& dir) { failures().forget(dir); }

bool cardGaveUp() { return false; }

}  // namespace expstore
