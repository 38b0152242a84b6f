// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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
