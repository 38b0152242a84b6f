// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

namespace files {

// The outcome of one file operation: on failure, a message for the user that
// names the file and the reason.
struct Result {
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
    static Result failure(QString message) { return {false, std::move(message)}; }
};

// The outcome of an operation that gives a value: the value on success, the
// message on failure (and a value-initialised one).
template <class T> struct ResultOf : Result {
    T value{};
    static ResultOf success(T value) {
        ResultOf result;
        result.value = std::move(value);
        return result;
    }
    static ResultOf failure(QString message) {
        ResultOf result;
        result.ok = false;
        result.error = std::move(message);
        return result;
    }
};

} // namespace files
