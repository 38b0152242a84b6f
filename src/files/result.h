// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

namespace files {

// The outcome of one operation: on failure, a message for the user that
// names the file and the reason. Every operation that can fail returns one
// of this family, and dropping one unread is a compile warning: a failure
// must reach the user (ui::succeeded shows it) or be decided on.
struct [[nodiscard]] Result {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
    static Result failure(QString message) { return {false, std::move(message)}; }
};

// The outcome of an operation that gives a value: the value on success; on
// failure the message, and the value as far as the operation got (else a
// value-initialised one).
template <class T> struct [[nodiscard]] ResultOf : Result {
    T value{};
    static ResultOf success(T value) {
        ResultOf result;
        result.value = std::move(value);
        return result;
    }
    static ResultOf failure(QString message, T value = T{}) {
        ResultOf result;
        result.ok = false;
        result.error = std::move(message);
        result.value = std::move(value);
        return result;
    }
};

} // namespace files
