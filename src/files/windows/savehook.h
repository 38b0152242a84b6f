// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam the tests of a save's last step use.

#include <string>

namespace files {

// Called by a save that writes a new file beside its target, once that file
// is written and its folders are held, just before it is renamed to
// `target`: tests use it to try what another program might do then.
using SaveHook = void (*)(const std::wstring& temporary, const std::wstring& target);

// For tests: `hook` runs in each such save; nullptr ends it.
void setBeforeRename(SaveHook hook);

} // namespace files
