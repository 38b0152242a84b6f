// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

#include <windows.h>

namespace files {

// The system's reason for the error code `error` (GetLastError), for a message.
QString systemReason(DWORD error);

// Writes all of `bytes` to `file`, going on after short writes; the system's
// reason when it cannot.
std::optional<QString> writeAll(HANDLE file, const QByteArray& bytes);

// A handle closed when it goes.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = other.release();
        }
        return *this;
    }
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }
    void reset() {
        if (*this)
            ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The path `handle` is open on, as the system names it once every link and
// junction on the way is followed ("C:\..." or "\\server\share\..."); empty
// when it cannot be had.
std::wstring finalPath(HANDLE handle);

// Whether `path` is `root` or lies below it, both final paths: case-blind,
// either separator.
bool finalPathInside(const std::wstring& path, const std::wstring& root);

} // namespace files
