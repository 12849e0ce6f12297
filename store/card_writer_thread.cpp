// The card's writer on a thread of its own. The game's thread only queues
// bytes under a lock held for a copy; the writer takes everything queued at
// once and writes it, so that a slow card coalesces more instead of falling
// behind.
#include <pthread.h>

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
    CardBatch queued;
    CardBatch writing;  // taken by the writer, not all on the card yet
    bool busy = false;
    bool started = false;
    // The last flush gave up on the card.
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
        self->queued = CardBatch();
        self->busy = true;
        held.unlock();
        writeCardBatch(self->writing);
        held.lock();
        self->writing = CardBatch();
        self->busy = false;
        self->idle.notify_all();
    }
}

// A process that ends by returning from main or by exit() still gets its
// files onto the card (the launcher's exec skips this: the shutdown flushes
// before it), but after a way out that already gave up on the card, it does
// not wait a second time.
void flushAtExit() {
    std::vector<std::string> left;
    bool givenUp;
    {
        std::lock_guard<std::mutex> held(writerSlot()->lock);
        givenUp = writerSlot()->givenUp;
    }
    if (!cardFlush(givenUp ? 0 : CARD_FLUSH_BOUND_MS, &left) && !givenUp) reportUnwritten(left);
}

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

}  // namespace

void cardHandOver(const std::vector<FileReplacement>& files, const std::string& marker) {
    CardWriter* self = writerSlot();
    {
        std::lock_guard<std::mutex> held(self->lock);
        if (startWriter(self)) {
            self->queued.add(files, marker);
            self->work.notify_one();
            return;
        }
    }
    CardBatch batch;
    batch.add(files, marker);
    writeCardBatch(batch);
}

ReadResult cardReadFile(const std::string& path, std::string& bytes, size_t limit, LinkUse links) {
    FileReplacement pending;
    bool found = false;
    {
        CardWriter* self = writerSlot();
        std::lock_guard<std::mutex> held(self->lock);
        const FileReplacement* file = self->queued.find(path);
        if (!file) file = self->writing.find(path);
        if (file) {
            pending = *file;
            found = true;
        }
    }
    if (found) return readHandedOver(pending, bytes, limit);
    return readFileBytes(path, bytes, limit, links);
}

bool cardFlush(unsigned boundMs, std::vector<std::string>* left) {
    CardWriter* self = writerSlot();
    std::unique_lock<std::mutex> held(self->lock);
    auto done = [self] { return self->queued.empty() && !self->busy; };
    self->givenUp = !self->idle.wait_for(held, std::chrono::milliseconds(boundMs), done);
    if (!self->givenUp) return true;
    if (left) {
        left->clear();
        self->writing.names(*left);
        self->queued.names(*left);
    }
    return false;
}

}  // namespace expstore
