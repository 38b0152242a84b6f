// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/windows/systemio.h"

#include <algorithm>
#include <cwctype>

namespace files {

QString systemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code with no system text gives, say, "system error 12345". Trimming takes the line end off
    // first, or the full stop would not be last below.
    QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed()
                            : QStringLiteral("system error %1").arg(error);
    if (text)
        ::LocalFree(text);
    // The system's sentences end in a full stop; the messages go on after them.
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

std::optional<QString> writeAll(HANDLE file, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // WriteFile counts in a DWORD, so large data goes in parts of at most 1 GiB: 2.5 GiB takes
        // at least three writes.
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr))
            return systemReason(::GetLastError());
        // A write that succeeds with no bytes would repeat forever; it sets no error, so one is
        // named here.
        if (written == 0)
            return systemReason(ERROR_WRITE_FAULT);
        data += written;
        left -= written;
    }
    return std::nullopt;
}

namespace {

// "\\?\C:\x" as "C:\x", "\\?\UNC\server\x" as "\\server\x".
std::wstring withoutLongPrefix(std::wstring path) {
    // Tested first: the shorter prefix below matches this form too and would leave "UNC\server\x".
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0)
        return L"\\\\" + path.substr(8);
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return path.substr(4);
    return path;
}

std::wstring folded(std::wstring path) {
    for (wchar_t& c : path) {
        if (c == L'/')
            c = L'\\';
        c = wchar_t(std::towlower(c));
    }
    // Stops at three characters so that a drive's root keeps its separator: "c:\" stays,
    // "c:\data\" becomes "c:\data".
    while (path.size() > 3 && path.back() == L'\\')
        path.pop_back();
    return path;
}

} // namespace

std::wstring finalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), DWORD(path.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        // On success the length leaves out the terminator; a buffer too small gives the size
        // needed, and the loop asks again.
        if (length < path.size()) {
            path.resize(length);
            return withoutLongPrefix(path);
        }
        path.resize(length + 1);
    }
}

bool finalPathInside(const std::wstring& path, const std::wstring& root) {
    if (root.empty() || path.empty())
        return false;
    const std::wstring p = folded(path);
    const std::wstring r = folded(root);
    if (p == r)
        return true;
    // The closing separator keeps "c:\database" from counting as inside "c:\data"; a root such as
    // "c:\" has it already.
    const std::wstring prefix = r.back() == L'\\' ? r : r + L'\\';
    return p.rfind(prefix, 0) == 0;
}

} // namespace files
