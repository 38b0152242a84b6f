// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The kernel's notices of a folder's changes, and what an entry is now.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace files {

// What the notifications of a folder tell since last asked: the names that
// came or went, or that the folder must be read whole (the queue of
// notifications overflowed, the folder itself moved or went, or a name came
// or went that is not plain ASCII: see isPlainName).
struct FolderNews {
    bool whole = false;
    std::vector<std::string> names; // plain ASCII, sorted, each once
};

// The notifications of one folder. Asked synchronously at each request, so a
// file made or deleted just before a refresh is never missed, and no event
// loop has to run in between. Where the system gives no notices, watch()
// says so and the folder is read at every request.
class FolderWatch {
public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching the working folder, known as `path`, which is about to
    // be read; false when it cannot. The watch is set on "." itself, which
    // leads to the folder even where its path as text would not.
    bool watch(const QString& path);

    // What has happened in the folder since it was watched or last asked.
    // More names than `limit` count as an overflow (tests use it); by
    // default only the kernel's own queue overflows.
    FolderNews news(std::size_t limit = SIZE_MAX);

private:
    struct Handle; // the system's watch, opened by the first watch()
    std::unique_ptr<Handle> handle_;
    QString path_;
};

// What the entry `name` (plain ASCII) of the working folder is now, not
// following a symbolic link.
enum class EntryState {
    Absent,
    RegularFile,
    Link,
    Other,   // a folder, FIFO, socket or device
    Unknown, // it could not be looked at
};
EntryState entryState(const std::string& name);

} // namespace files
