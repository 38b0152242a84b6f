// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/heldopen.h"

#include <QDir>
#include <QFile>

#include <windows.h>

// Share mode 0 is what refuses other opens; backup semantics let a folder be opened too.
// OPEN_EXISTING creates nothing, so a missing path leaves held() false.
HeldOpen::HeldOpen(const QString& path)
    : handle_(::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                            GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}

HeldOpen::~HeldOpen() {
    if (held())
        ::CloseHandle(handle_);
}

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null.
bool HeldOpen::held() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

Unwritable::Unwritable(const QString& path, bool held) {
    if (held) {
        holder_ = std::make_unique<HeldOpen>(path);
        made_ = holder_->held();
    } else {
        made_ = QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    }
}
