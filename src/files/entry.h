// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Single entries as the system finds them, for the delete-by-name rule.

#include "files/nativename.h"

#include <QString>

#include <optional>

namespace files {

// The absolute path `path` leads to, links resolved; empty when there is none.
NativeName resolvedPath(const NativeName& path);

// Whether `path` leads to a folder (a link to one counts).
bool isFolder(const NativeName& path);

// Whether the resolved path `path` is `root` or lies below it; never for an
// empty root (a working folder that cannot be resolved).
bool isInside(const NativeName& path, const NativeName& root);

// The entry `name` in the folder `folder`.
NativeName inFolder(const NativeName& folder, const NativeName& name);

// Why the entry `path` cannot be looked at (a link as the link); none when
// it is there.
std::optional<QString> entryFault(const NativeName& path);

} // namespace files
