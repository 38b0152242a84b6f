// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace match {

// The forms a write-up is given in for posting on a forum or a site.
enum class PostFormat {
    Text,   // plain text, as written
    BBCode, // forum markup: the match title in bold, every "[" kept from making a tag
    Html,   // a fragment: each line a paragraph, the match title in bold
};

// The format named "text", "bbcode" or "html" (any case); none for another name.
std::optional<PostFormat> postFormatNamed(const QString& name);

// A write-up file's bytes (windows-1252, lines ended by CR LF or LF) given in
// `format`, as UTF-8 with a line feed after each line. A last line without a
// line end is still a line. A write-up's title line ("Singles Match" or
// "Hardcore Match" after an empty line) is bold in BBCode and HTML. Control
// characters other than Tab show as their Unicode control pictures (C0, DEL)
// or as U+FFFD (C1), so that a file can never send a terminal its own
// commands.
QByteArray postWriteUp(const QByteArray& bytes, PostFormat format);

} // namespace match
