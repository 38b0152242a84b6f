#pragma once

#include "records/recordfile.h"

namespace records {

// Delete-by-name rule: removes the file `name` relative to the working
// directory; "*" and "?" in its last part match any run of characters and any
// one character (case matters, as it does for the file system). Matching
// files go to the desktop's trash where there is one, so a mistaken delete can
// be undone; elsewhere they are removed. The empty name, a name that matches
// nothing and a file that cannot be removed are failures.
struct DeleteResult : Result {
    int deleted = 0;
};
DeleteResult deleteByName(const QString& name);

} // namespace records
