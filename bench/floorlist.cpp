// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the peak memory figure: the current folder's names matching a
// pattern, read, matched and sorted as a C program does it (a copy of each
// name, an array of pointers, qsort), in a process of its own with no Qt in
// it. Prints its peak resident memory in kB. Usage: bench_floorlist PATTERN

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

static int before(const void* a, const void* b) {
    const char* x = *static_cast<char* const*>(a);
    const char* y = *static_cast<char* const*>(b);
    const int c = strcasecmp(x, y);
    return c != 0 ? c : std::strcmp(x, y);
}

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    DIR* dir = opendir(".");
    if (!dir)
        return 1;
    size_t count = 0;
    size_t room = 1024;
    char** names = static_cast<char**>(std::malloc(room * sizeof(char*)));
    while (const dirent* entry = readdir(dir)) {
        if (fnmatch(argv[1], entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        if (count == room) {
            room *= 2;
            names = static_cast<char**>(std::realloc(names, room * sizeof(char*)));
        }
        names[count++] = strdup(entry->d_name);
    }
    closedir(dir);
    std::qsort(names, count, sizeof(char*), before);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", count > 0 && names[0][0] != 0 ? usage.ru_maxrss : 0L);
    return 0;
}
