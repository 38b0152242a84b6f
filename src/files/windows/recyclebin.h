// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Recycle Bin behind moveToTrash (trash.h), with the seam its tests use.

#include <string>

#include <shobjidl.h>

namespace files {

// Deletes the file `path` (a full path) through the Recycle Bin, telling
// `sink` of each delete before it is done: the shell's IFileOperation with
// FOFX_RECYCLEONDELETE. A delete the sink refuses is not done.
using RecycleShell = HRESULT (*)(const std::wstring& path, IFileOperationProgressSink* sink);

// For tests: moveToTrash then deletes through `shell`, on any system (Wine
// included). nullptr restores the system's.
void setRecycleShell(RecycleShell shell);

// Whether the program runs under Wine, whose Recycle Bin deletes for good.
bool underWine();

} // namespace files
