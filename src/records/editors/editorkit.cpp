// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/editors/editorkit.h"

#include "files/deletebyname.h"
#include "ui/dialogs.h"

namespace records {

// Passes the typed answer unchanged to the text or the number comparison, so the caller's choice
// decides how strictly it is read.
Answer numberedPrompt(const QString& question, Comparison comparison) {
    const QString answer = ui::inputBox(question);
    return comparison == Comparison::AsText ? compareAsText(answer) : compareAsNumber(answer);
}

} // namespace records
