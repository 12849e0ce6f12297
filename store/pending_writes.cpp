/*
 * Keeps an ordered queue of card writes in which a newer version of a file or marker takes the
 * place of the waiting one and moves to the back. New writes enter through `add`, which `append`
 * calls group by group, and lookups rely on the single version this leaves. Each removal from the
 * queue ends by discarding emptied groups, so that `empty()` can judge by the group list alone.
 */
#include "store/pending_writes.h"

#include <algorithm>

namespace expstore {

// Takes the versions of `path` out of `files`, giving the starts they count.
static int32_t takeOut(std::vector<FileReplacement>& files, const std::string& path) {
    int32_t starts = 0;
    auto samePath = [&](const FileReplacement& file) { return file.path == path; };
    // Summed before the erase, since `remove_if` overwrites the matching entries.
    for (const FileReplacement& file : files) {
        if (samePath(file)) starts += file.startsCounted;
    }
    // `path` is still compared while entries shift, so it must not be a string inside `files`.
    files.erase(std::remove_if(files.begin(), files.end(), samePath), files.end());
    return starts;
}

static void takeOut(std::vector<std::string>& markers, const std::string& marker) {
    markers.erase(std::remove(markers.begin(), markers.end(), marker), markers.end());
}

static void dropEmptyGroups(std::vector<CardGroup>& groups) {
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const CardGroup& group) { return group.files.empty() && group.markers.empty(); }),
                 groups.end());
}

void PendingWrites::add(CardGroup group) {
    CardGroup fresh;
    fresh.lockName = group.lockName;
    for (FileReplacement& file : group.files) {
        // The starts of replaced versions carry over: a waiting version counting 2 and a new one
        // counting 1 leave 3. Looking in `fresh` too lets the last of two equal paths in one
        // hand-over win. The path is needed until the move below.
        file.startsCounted += takeOut(fresh.files, file.path);
        for (CardGroup& older : groups) file.startsCounted += takeOut(older.files, file.path);
        fresh.files.push_back(std::move(file));
    }
    for (const std::string& marker : group.markers) {
        takeOut(fresh.markers, marker);
        for (CardGroup& older : groups) takeOut(older.markers, marker);
        fresh.markers.push_back(marker);
    }
    dropEmptyGroups(groups);
    // An empty hand-over leaves no group behind.
    if (!fresh.files.empty() || !fresh.markers.empty()) groups.push_back(std::move(fresh));
}

// `add` changes `groups`, so `later` must be another object.
void PendingWrites::append(const PendingWrites& later) {
    for (const CardGroup& group : later.groups) add(group);
}

CardGroup PendingWrites::joined() const {
    CardGroup all;
    for (const CardGroup& group : groups) {
        // The first lock name that is not empty stands for the whole batch.
        if (all.lockName.empty()) all.lockName = group.lockName;
        all.files.insert(all.files.end(), group.files.begin(), group.files.end());
        for (const std::string& marker : group.markers) {
            // A repeated marker keeps its last place.
            takeOut(all.markers, marker);
            all.markers.push_back(marker);
        }
    }
    return all;
}

// The pointer leads into `groups` and holds only until the next change to them.
const FileReplacement* PendingWrites::find(const std::string& path) const {
    for (const CardGroup& group : groups) {
        for (const FileReplacement& file : group.files) {
            if (file.path == path) return &file;
        }
    }
    return nullptr;
}

void PendingWrites::names(std::vector<std::string>& into) const {
    for (const CardGroup& group : groups) {
        for (const FileReplacement& file : group.files) into.push_back(file.path);
        into.insert(into.end(), group.markers.begin(), group.markers.end());
    }
}

bool isUnder(const std::string& path, const std::string& dir) {
    // The closing slash keeps "/ab" from counting as under "/a"; an empty `dir` becomes "/".
    std::string prefix = !dir.empty() && dir.back() == '/' ? dir : dir + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

void PendingWrites::dropUnder(const std::string& dir) {
    for (CardGroup& group : groups) {
        group.files.erase(std::remove_if(group.files.begin(), group.files.end(),
                                         [&](const FileReplacement& file) { return isUnder(file.path, dir); }),
                          group.files.end());
        group.markers.erase(std::remove_if(group.markers.begin(), group.markers.end(),
                                           [&](const std::string& marker) { return isUnder(marker, dir); }),
                            group.markers.end());
    }
    dropEmptyGroups(groups);
}

void PendingWrites::dropPaths(const std::vector<std::string>& paths) {
    for (CardGroup& group : groups) {
        for (const std::string& path : paths) {
            // The returned starts are ignored, so they go with the dropped file.
            takeOut(group.files, path);
            takeOut(group.markers, path);
        }
    }
    dropEmptyGroups(groups);
}

}  // namespace expstore
