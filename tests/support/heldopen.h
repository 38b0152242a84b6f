// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

// Windows only: `path` held open while the object lives, as another program
// holds a file it lets no one else read, write or delete (an editor, a virus
// scanner, a backup). Every other open of it then fails with a sharing
// violation.
class HeldOpen {
public:
    explicit HeldOpen(const QString& path);
    ~HeldOpen();
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;

    bool held() const;

private:
    void* handle_;
};

// Windows only: `path` made to take no write while the object lives, held
// open as above (`held`) or else marked read-only (left so).
class Unwritable {
public:
    Unwritable(const QString& path, bool held);

    bool made() const { return made_; }
    // Lets go of a file held open (a read-only one stays so).
    void release() { holder_.reset(); }

private:
    std::unique_ptr<HeldOpen> holder_;
    bool made_ = false;
};
