// The card's writer on a thread of its own. The game's thread only queues
// bytes under a lock held for a copy; the writer takes everything queued at
// once and writes it, so that a slow card coalesces more instead of falling
// behind.
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "store/card_queue.h"
#include "store/card_writer.h"

namespace expstore {

namespace {

struct CardWriter {
    std::mutex lock;
    std::condition_variable work;  // something was handed over
    std::condition_variable idle;  // a batch was written
    PendingWrites queued;
    PendingWrites writing;  // taken by the writer, not all on the card yet
    CardFailures failures;
    bool busy = false;
    bool started = false;
    // A wait gave up on the card, and the writer has finished nothing since.
    bool givenUp = false;
    // The writer of the parent, left behind in a forked child.
    CardWriter* parents = nullptr;
};

// Never destroyed: a writer stuck on a dead card may still hold it while
// the process ends. Made on first use, whichever static object that is.
CardWriter*& writerSlot() {
    static CardWriter* writer = new CardWriter;
    return writer;
}

void writeForever(CardWriter* self) {
    std::unique_lock<std::mutex> held(self->lock);
    for (;;) {
        self->work.wait(held, [self] { return !self->queued.empty(); });
        self->writing = std::move(self->queued);
        self->queued = PendingWrites();
        self->busy = true;
        held.unlock();
        WriteOutcome outcome = writePending(self->writing);
        held.lock();
        self->failures.note(outcome);
        self->writing = PendingWrites();
        self->busy = false;
        // The card answers: a way out waits for it again.
        self->givenUp = false;
        self->idle.notify_all();
    }
}

// A process that ends by returning from main or by exit() still gets its
// files onto the card (the launcher's exec skips this: the shutdown flushes
// before it), within what is left of the bound of an earlier way out.
void flushAtExit() { cardFlushBeforeLeaving(); }

// A child forked while the writer runs has no writer thread, and a lock
// that may have been held across the fork: it starts with a writer of its
// own. The parent's writer still writes what the parent handed over.
void lockForFork() { writerSlot()->lock.lock(); }
void unlockAfterFork() { writerSlot()->lock.unlock(); }
void freshWriterInChild() {
    CardWriter* fresh = new CardWriter;
    fresh->parents = writerSlot();
    writerSlot() = fresh;
}

// False when no thread can be started; the caller then writes in line.
bool startWriter(CardWriter* self) {
    if (self->started) return true;
    static bool hooksInstalled = false;
    if (!hooksInstalled) {
        hooksInstalled = true;
        pthread_atfork(lockForFork, unlockAfterFork, freshWriterInChild);
        atexit(flushAtExit);
    }
    try {
        std::thread(writeForever, self).detach();
    } catch (const std::system_error&) {
        return false;
    }
    self->started = true;
    return true;
}

// Without a thread, the hand-over is written before the call returns.
void writeInLine(CardWriter* self, PendingWrites& batch) {
    {
        std::lock_guard<std::mutex> held(self->lock);
        self->failures.retryBefore(batch);
    }
    if (batch.empty()) return;
    WriteOutcome outcome = writePending(batch);
    std::lock_guard<std::mutex> held(self->lock);
    self->failures.note(outcome);
}

// Queues `batch` for the writer, behind what the card refused before; false
// when no writer thread can be started.
bool queueForWriter(CardWriter* self, const PendingWrites& batch) {
    std::lock_guard<std::mutex> held(self->lock);
    if (!startWriter(self)) return false;
    // What the card refused goes first, and gives way to anything newer:
    // to what waits, and to what the writer is writing now.
    std::vector<std::string> inFlight;
    self->writing.names(inFlight);
    self->failures.retry.dropPaths(inFlight);
    self->failures.retryBefore(self->queued);
    self->queued.append(batch);
    if (!self->queued.empty()) self->work.notify_one();
    return true;
}

}  // namespace

void cardHandOver(const CardGroup& group) {
    CardWriter* self = writerSlot();
    PendingWrites batch;
    batch.add(group);
    if (!queueForWriter(self, batch)) writeInLine(self, batch);
}

ReadResult cardReadFile(const std::string& path, std::string& bytes, size_t limit, LinkUse links) {
    FileReplacement pending;
    bool found = false;
    {
        CardWriter* self = writerSlot();
        std::lock_guard<std::mutex> held(self->lock);
        const FileReplacement* file = self->queued.find(path);
        if (!file) file = self->writing.find(path);
        if (!file) file = self->failures.retry.find(path);
        if (file) {
            pending = *file;
            found = true;
        }
    }
    if (found) return readHandedOver(pending, bytes, limit);
    return readFileBytes(path, bytes, limit, links);
}

bool cardFlush(unsigned boundMs) {
    CardWriter* self = writerSlot();
    std::unique_lock<std::mutex> held(self->lock);
    auto done = [self] { return self->queued.empty() && !self->busy; };
    if (self->idle.wait_for(held, std::chrono::milliseconds(boundMs), done)) return true;
    self->givenUp = true;
    return false;
}

void cardRetry() {
    CardWriter* self = writerSlot();
    PendingWrites none;
    if (!queueForWriter(self, none)) writeInLine(self, none);
}

std::vector<UnwrittenFile> cardUnwritten() {
    CardWriter* self = writerSlot();
    std::lock_guard<std::mutex> held(self->lock);
    std::vector<UnwrittenFile> left;
    std::vector<std::string> waiting;
    self->writing.names(waiting);
    self->queued.names(waiting);
    std::string why = self->givenUp ? "the card did not answer within " + std::to_string(CARD_FLUSH_BOUND_MS / 1000) + " s"
                                    : "not written yet";
    for (const UnwrittenFile& refused : self->failures.reasons) {
        if (std::find(waiting.begin(), waiting.end(), refused.path) == waiting.end()) left.push_back(refused);
    }
    for (const std::string& path : waiting) {
        bool listed = std::any_of(left.begin(), left.end(), [&](const UnwrittenFile& f) { return f.path == path; });
        if (!listed) left.push_back({path, why});
    }
    return left;
}

void cardForget(const std::string& dir) {
    CardWriter* self = writerSlot();
    std::lock_guard<std::mutex> held(self->lock);
    self->failures.forget(dir);
    self->queued.dropUnder(dir);
}

bool cardGaveUp() {
    CardWriter* self = writerSlot();
    std::lock_guard<std::mutex> held(self->lock);
    return self->givenUp;
}

}  // namespace expstore
