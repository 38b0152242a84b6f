// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/process.h"

#include "files/windows/systemio.h"

#include <fcntl.h>
#include <io.h>
#include <sddl.h>

#include <cstdio>

#include <vector>

namespace files {

// Windows has no signal for a write past a size limit: the write fails.
void prepareFileWrites() {}

void useStartingConsole() {
    // Output already going somewhere (a file, a pipe) stays there.
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE && ::GetFileType(out) != FILE_TYPE_UNKNOWN)
        return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // The runtime set up stdout and stderr before the console was attached, so each is opened anew
    // on its output.
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

void writeStandardStreamsAsBytes() {
    // What is still buffered was printed in text mode; flushed after the switch, its line feeds
    // would go out without a carriage return.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

QString userId() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return QStringLiteral("(unknown)");
    const Handle owned(token);
    // A SID varies in length, so the first call passes no buffer and only fetches the size; if
    // that stays 0, the second call is skipped.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    wchar_t* sid = nullptr;
    QString id = QStringLiteral("(unknown)");
    if (size && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
        id = QString::fromWCharArray(sid);
        ::LocalFree(sid);
    }
    return id;
}

bool runsAsAdministrator() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    const Handle owned(token);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    // Tells of this process's elevation, not the account's groups: an administrator's program
    // started without elevation gives false, as does a failed query.
    return ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated;
}

} // namespace files
