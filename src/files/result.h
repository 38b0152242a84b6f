// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace records {

// The outcome of one file operation: on failure, a message for the user that
// names the file and the reason.
struct Result {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
    static Result failure(QString message) { return {false, std::move(message)}; }
};

} // namespace records
