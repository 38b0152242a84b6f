// SPDX-License-Identifier: GPL-3.0-or-later
// Deletes each name given, in the working folder, as a delete box does, and
// prints each failure's message. For the crash tests:
//   trashdriver [--ready] [--count | --kill-at N | --fail N ERRNO] NAME...
// --ready prints "ready" as the deletes begin;
// --count prints how many watched system calls the deletes made, --kill-at
// ends the process by SIGKILL just before the N-th of them, and --fail makes
// the N-th fail with ERRNO.
#include "files/deletebyname.h"
#include "support/faultinject.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    int first = 1;
    const bool ready = argc > 1 && std::strcmp(argv[1], "--ready") == 0;
    if (ready)
        ++first;
    bool count = false;
    auto faults = std::make_unique<FaultInjector>();
    if (argc > first && std::strcmp(argv[first], "--count") == 0) {
        count = true;
        first += 1;
    } else if (argc > first + 1 && std::strcmp(argv[first], "--kill-at") == 0) {
        faults->killAt(FaultInjector::Call::Any, "", std::atoi(argv[first + 1]));
        first += 2;
    } else if (argc > first + 2 && std::strcmp(argv[first], "--fail") == 0) {
        faults->fail(FaultInjector::Call::Any, "", std::atoi(argv[first + 2]), std::atoi(argv[first + 1]));
        first += 3;
    }
    if (ready) {
        std::printf("ready\n");
        std::fflush(stdout);
    }
    for (int i = first; i < argc; ++i) {
        const files::DeleteResult result = files::deleteByName(QString::fromLocal8Bit(argv[i]));
        if (!result)
            std::printf("%s\n", result.error.toLocal8Bit().constData());
    }
    if (count)
        std::printf("%d\n", faults->count(FaultInjector::Call::Any));
    return 0;
}
