// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/folderwatch.h"

#include "files/folderfiles.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#endif

namespace files {

// The inotify descriptor, and its watch of the folder.
struct FolderWatch::Handle {
    int fd = -1;
    int wd = -1;
    ~Handle() {
        if (fd >= 0)
            ::close(fd);
    }
};

FolderWatch::FolderWatch() = default;
FolderWatch::~FolderWatch() = default;

bool FolderWatch::watch(const QString& path) {
#ifdef Q_OS_LINUX
    if (!handle_)
        handle_ = std::make_unique<Handle>();
    int& fd = handle_->fd;
    int& wd = handle_->wd;
    if (fd < 0)
        fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    if (wd >= 0 && path != path_)
        inotify_rm_watch(fd, wd);
    // Removing a watch queues IN_IGNORED, which would later set whole for the new folder. Draining
    // drops it with all older events, so the folder must be listed after this call.
    news();
    // The path only tells a change of folder: the watch goes on the working directory, which the
    // caller must have set to it.
    path_ = path;
    // Names come and go; changes inside a file do not matter to a list.
    wd = inotify_add_watch(fd, ".",
                           IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                               IN_MOVE_SELF | IN_ONLYDIR);
    return wd >= 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

FolderNews FolderWatch::news(std::size_t limit) {
    FolderNews news;
#ifdef Q_OS_LINUX
    if (!handle_)
        return news;
    // Events are read in place, hence the alignment.
    alignas(inotify_event) char buffer[4096];
    ssize_t got;
    // The descriptor does not block, so an empty queue gives -1 and ends the loop.
    while ((got = ::read(handle_->fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // len counts the name's padding too: a 16-byte header with len 16 moves at by 32.
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))
                news.whole = true;
            else if (event->len > 0 && !news.whole && !isPlainName(event->name))
                news.whole = true; // its twins may show another way now: read it all
            else if (event->len > 0 && !news.whole)
                news.names.emplace_back(event->name);
            // Repeats still count here: with limit 2, three events for one plain name set whole.
            // Reading goes on to empty the queue.
            if (news.names.size() > limit)
                news.whole = true;
        }
    }
    if (news.whole) {
        news.names.clear();
    } else {
        // unique drops only neighbours, so equal names must first be sorted together.
        std::sort(news.names.begin(), news.names.end());
        news.names.erase(std::unique(news.names.begin(), news.names.end()), news.names.end());
    }
#else
    Q_UNUSED(limit);
#endif
    return news;
}

EntryState entryState(const std::string& name) {
    struct stat st {};
    // Only ENOENT proves absence; an error such as EACCES leaves it open.
    if (::lstat(name.c_str(), &st) != 0)
        return errno == ENOENT ? EntryState::Absent : EntryState::Unknown;
    if (S_ISLNK(st.st_mode))
        return EntryState::Link;
    return S_ISREG(st.st_mode) ? EntryState::RegularFile : EntryState::Other;
}

} // namespace files
