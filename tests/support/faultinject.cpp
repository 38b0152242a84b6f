// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/faultinject.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Call = FaultInjector::Call;

// Defines wrappers that programs reach before the C library's file calls, so a test can fail, kill
// at, precede or count them. While an injector lives, a wrapper reduces its call to a kind and one
// or two paths and asks verdict(), which logs it and walks the rules. A nonzero answer becomes
// errno and -1; with 0 the call goes on through dlsym(RTLD_NEXT). Rules and log share one mutex,
// and a thread-local flag keeps the bookkeeping's own calls out. The spy on fdatasync has its own
// atomics.
struct Rule {
    Call call;
    std::string pathPart;
    int error;
    // 1 picks the first matching call, 0 every one.
    int nth;
    bool kill;
    int seen = 0;
    std::function<void()> before = {};
};

struct Seen {
    Call call;
    std::string path;
    // Filled for renames and links; empty for other calls.
    std::string otherPath;
};

std::atomic<bool> active{false};
std::mutex lock;
std::vector<Rule> rules;
std::vector<Seen> seen;

// FlushSpy's own state, kept apart from the rules so both can be used at once.
std::atomic<bool> spying{false};
std::atomic<int> spyFailure{0};
std::atomic<int> spyFlushes{0};
std::atomic<dev_t> spyDevice{0};
std::atomic<ino_t> spyInode{0};

// Set while a stand-in runs its own bookkeeping, so nothing it calls is
// counted or failed.
thread_local bool inside = false;

bool matches(const std::string& path, const std::string& part) {
    return part.empty() || path.find(part) != std::string::npos;
}

bool sameKind(Call rule, Call call) { return rule == Call::Any || rule == call; }

std::string pathOfDescriptor(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    // readlink() writes no terminating zero, so the string is built from the returned length. A
    // descriptor that cannot be resolved gives an empty path, which only a rule with an empty part
    // matches.
    const ssize_t n = ::readlink(link, target, sizeof target);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// Records the call and says with which error it fails (0: it goes ahead);
// kills the process where a rule says so.
int verdict(Call call, const std::string& path, const std::string& otherPath = {}) {
    // Held to the end, also while a rule's action runs, so the action must not call the injector's
    // own methods: they take this same mutex, which is not recursive.
    std::lock_guard<std::mutex> guard(lock);
    seen.push_back({call, path, otherPath});
    for (Rule& rule : rules) {
        if (!sameKind(rule.call, call) ||
            !(matches(path, rule.pathPart) || (!otherPath.empty() && matches(otherPath, rule.pathPart))))
            continue;
        // Counts only matching calls that reach this rule, as an earlier rule that fires returns
        // first. With two rules for the first write to one path, write 1 gets the first rule's
        // error; write 2 is the second rule's number 1 and gets the other.
        ++rule.seen;
        if (rule.nth != 0 && rule.seen != rule.nth)
            continue;
        if (rule.kill)
            ::kill(::getpid(), SIGKILL);
        // Run with the stand-ins standing aside, so its own calls are neither
        // counted nor failed.
        if (rule.before)
            rule.before();
        // The rule of an action carries error 0: the call goes ahead, and later rules neither see
        // nor count it.
        return rule.error;
    }
    return 0;
}

struct Guard {
    // Member initializers run before the constructor's body, so this keeps the old value, and a
    // nested Guard leaves the flag set for the outer one.
    bool wasInside = inside;
    Guard() { inside = true; }
    ~Guard() { inside = wasInside; }
};

bool watching() { return active.load() && !inside; }

// Finds the next definition after this object in the lookup order, so a wrapper does not call
// itself. F must spell out the exact signature, as the cast checks nothing. Callers keep the
// result in a static, so each lookup runs once.
template <class F> F next(const char* name) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name)); }

int refuse(int error) {
    errno = error;
    return -1;
}

// The error a call on `fd` fails with, 0 when it goes ahead.
int descriptorVerdict(Call call, int fd) {
    if (!watching())
        return 0;
    Guard guard;
    return verdict(call, pathOfDescriptor(fd));
}

int pathVerdict(Call call, const char* path, const char* otherPath = nullptr) {
    if (!watching())
        return 0;
    Guard guard;
    return verdict(call, path ? path : "", otherPath ? otherPath : "");
}

// An open that makes an unnamed file (O_TMPFILE) is seen with this added to
// the folder's path, so a rule can pick it out.
bool makesUnnamedFile(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

int openVerdict(const char* path, int flags) {
    if (!makesUnnamedFile(flags))
        return pathVerdict(Call::Open, path);
    const std::string seen = std::string(path ? path : "") + " (unnamed file)";
    return pathVerdict(Call::Open, seen.c_str());
}

mode_t modeArgument(int flags, va_list& args) {
    // The caller passes a mode only with O_CREAT or O_TMPFILE, and reading an argument that was
    // not passed is undefined. O_TMPFILE is compared as a whole because it includes the
    // O_DIRECTORY bit: a plain directory open would otherwise seem to carry a mode.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

// Calls from the program reach these definitions before the C library's.
extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    if (const int error = openVerdict(path, flags))
        return refuse(error);
    static const auto system = next<int (*)(const char*, int, ...)>("open");
    return system(path, flags, mode);
}

// With 64-bit file offsets glibc's headers can redirect open to this name, so both symbols need a
// wrapper; both count as Call::Open.
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    if (const int error = openVerdict(path, flags))
        return refuse(error);
    static const auto system = next<int (*)(const char*, int, ...)>("open64");
    return system(path, flags, mode);
}

// Rules see the path exactly as given: a relative name is not joined to the folder behind dir, so
// a rule naming that folder does not match "a.txt" opened in it.
int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    if (const int error = openVerdict(path, flags))
        return refuse(error);
    static const auto system = next<int (*)(int, const char*, int, ...)>("openat");
    return system(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    if (const int error = openVerdict(path, flags))
        return refuse(error);
    static const auto system = next<int (*)(int, const char*, int, ...)>("openat64");
    return system(dir, path, flags, mode);
}

ssize_t write(int fd, const void* bytes, size_t size) {
    if (const int error = descriptorVerdict(Call::Write, fd))
        return refuse(error);
    static const auto system = next<ssize_t (*)(int, const void*, size_t)>("write");
    return system(fd, bytes, size);
}

int fdatasync(int fd) {
    // The spy looks first, so a flush the injector then fails is still counted here, while one the
    // spy fails never reaches verdict() and is missing from FaultInjector::count().
    if (spying && !inside) {
        ++spyFlushes;
        struct stat info {};
        // A descriptor that fstat() rejects is counted but leaves the last device and inode as
        // they were.
        if (::fstat(fd, &info) == 0) {
            spyDevice = info.st_dev;
            spyInode = info.st_ino;
        }
        if (const int error = spyFailure)
            return refuse(error);
    }
    if (const int error = descriptorVerdict(Call::Fdatasync, fd))
        return refuse(error);
    static const auto system = next<int (*)(int)>("fdatasync");
    return system(fd);
}

int fsync(int fd) {
    if (const int error = descriptorVerdict(Call::Fsync, fd))
        return refuse(error);
    static const auto system = next<int (*)(int)>("fsync");
    return system(fd);
}

int ftruncate(int fd, off_t length) {
    if (const int error = descriptorVerdict(Call::Ftruncate, fd))
        return refuse(error);
    static const auto system = next<int (*)(int, off_t)>("ftruncate");
    return system(fd, length);
}

int ftruncate64(int fd, off_t length) {
    if (const int error = descriptorVerdict(Call::Ftruncate, fd))
        return refuse(error);
    static const auto system = next<int (*)(int, off_t)>("ftruncate64");
    return system(fd, length);
}

int close(int fd) {
    if (const int error = descriptorVerdict(Call::Close, fd)) {
        // A failed close still releases the descriptor, as on Linux.
        static const auto system = next<int (*)(int)>("close");
        // The real close comes before refuse(), since it may set errno itself and would replace
        // the injected error.
        system(fd);
        return refuse(error);
    }
    static const auto system = next<int (*)(int)>("close");
    return system(fd);
}

int rename(const char* from, const char* to) {
    if (const int error = pathVerdict(Call::Rename, from, to))
        return refuse(error);
    static const auto system = next<int (*)(const char*, const char*)>("rename");
    return system(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (const int error = pathVerdict(Call::Rename, from, to))
        return refuse(error);
    static const auto system = next<int (*)(int, const char*, int, const char*)>("renameat");
    return system(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    if (const int error = pathVerdict(Call::Rename, from, to))
        return refuse(error);
    static const auto system = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return system(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to) {
    if (const int error = pathVerdict(Call::Link, from, to))
        return refuse(error);
    static const auto system = next<int (*)(const char*, const char*)>("link");
    return system(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (const int error = pathVerdict(Call::Link, from, to))
        return refuse(error);
    static const auto system = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return system(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    if (const int error = pathVerdict(Call::Unlink, path))
        return refuse(error);
    static const auto system = next<int (*)(const char*)>("unlink");
    return system(path);
}

// Also covers folders removed with AT_REMOVEDIR, which count as Call::Unlink.
int unlinkat(int dir, const char* path, int flags) {
    if (const int error = pathVerdict(Call::Unlink, path))
        return refuse(error);
    static const auto system = next<int (*)(int, const char*, int)>("unlinkat");
    return system(dir, path, flags);
}

int mkdir(const char* path, mode_t mode) {
    if (const int error = pathVerdict(Call::Mkdir, path))
        return refuse(error);
    static const auto system = next<int (*)(const char*, mode_t)>("mkdir");
    return system(path, mode);
}

} // extern "C"

FaultInjector::FaultInjector() {
    std::lock_guard<std::mutex> guard(lock);
    rules.clear();
    seen.clear();
    active = true;
}

FaultInjector::~FaultInjector() {
    // Turned off before waiting for the mutex, so new calls bypass verdict() while one already
    // inside it finishes with its rules intact.
    active = false;
    std::lock_guard<std::mutex> guard(lock);
    rules.clear();
    seen.clear();
}

FaultInjector& FaultInjector::fail(Call call, const char* pathPart, int error, int nth) {
    // Must come before the lock: a wrapper reached on this thread while the mutex is held would
    // enter verdict() and try to take it again.
    Guard inStandIn;
    std::lock_guard<std::mutex> guard(lock);
    rules.push_back({call, pathPart ? pathPart : "", error, nth, false});
    return *this;
}

FaultInjector& FaultInjector::killAt(Call call, const char* pathPart, int nth) {
    Guard inStandIn;
    std::lock_guard<std::mutex> guard(lock);
    rules.push_back({call, pathPart ? pathPart : "", 0, nth == 0 ? 1 : nth, true});
    return *this;
}

FaultInjector& FaultInjector::runBefore(Call call, const char* pathPart, std::function<void()> action,
                                        int nth) {
    Guard inStandIn;
    std::lock_guard<std::mutex> guard(lock);
    // In a rule 0 stands for every match, so it becomes 1 here and the action runs once. The 0
    // after false fills seen, which has to be spelled out to reach before.
    rules.push_back({call, pathPart ? pathPart : "", 0, nth == 0 ? 1 : nth, false, 0, std::move(action)});
    return *this;
}

int FaultInjector::count(Call call, const char* pathPart) const {
    Guard inStandIn;
    const std::string part = pathPart ? pathPart : "";
    std::lock_guard<std::mutex> guard(lock);
    int n = 0;
    // A rename whose two paths both match counts once.
    for (const Seen& s : seen)
        if (sameKind(call, s.call) &&
            (matches(s.path, part) || (!s.otherPath.empty() && matches(s.otherPath, part))))
            ++n;
    return n;
}

FlushSpy::FlushSpy(int failWith) {
    spyFlushes = 0;
    spyDevice = 0;
    spyInode = 0;
    spyFailure = failWith;
    spying = true;
}

FlushSpy::~FlushSpy() {
    spying = false;
    spyFailure = 0;
}

int FlushSpy::count() const { return spyFlushes; }
dev_t FlushSpy::lastDevice() const { return spyDevice; }
ino_t FlushSpy::lastInode() const { return spyInode; }
