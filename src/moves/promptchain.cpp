// SPDX-License-Identifier: GPL-3.0-or-later
#include "moves/promptchain.h"

#include "records/editors/editorkit.h"
#include "records/recordkind.h"
#include "ui/dialogs.h"

namespace moves {

bool askAndAppend(const PromptChain& chain, const QStringList& leading) {
    const QString path = records::recordFileName(ui::inputBox(chain.fileNamePrompt), chain.extension);
    // A refused name ends the chain here, before the line prompts.
    if (!records::succeeded(records::checkSaveName(path)))
        return false;
    QStringList lines = leading;
    for (const QString& prompt : chain.linePrompts)
        lines.append(ui::inputBox(prompt));
    return records::succeeded(records::appendRecord(path, lines));
}

} // namespace moves
