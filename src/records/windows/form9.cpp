// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/windows/form9.h"

namespace records {

namespace {

// Supplies the texts, positions and delete style that make a StaffEditor into this window. The
// save button goes below the two boxes, whose last one ends at 600 + 285 = 885, so frame1 must
// reach past 960 + 375 = 1335. TrapsToError makes otherAnswerMessage serve failed deletes as well
// as unexpected delete answers; an unexpected save answer gets StaffEditor's fixed text instead.
const StaffKind& kind() {
    // clang-format off
    static const StaffKind kind{
        .formName           = "Form9",
        .caption            = "Announcers",
        .clientArea         = {1995, 1590, 3405, 4695},
        .extension          = ".ann",
        .frame1Caption      = "Make an Announcer",
        .frame1             = {360, 2520, 2655, 1455},
        .nameDefault        = "Announcers Name",
        .saveCaption        = "Save Announcer",
        .saveButton         = {120, 960, 1575, 375},
        .frame2Caption      = "Delete Announcer",
        .frame2             = {360, 3960, 2655, 735},
        .saveQuestion       = "Are you sure you want to save this Announcer? Yes(1), No(2)",
        .fileNameQuestion   = "Announcer's filename:",
        .savedMessage       = "Your announcer is Saved",
        .deleteQuestion     = "Are you sure you want to delete this announcer? Yes(1), No(2)",
        .deletedMessage     = "Your Announcer has been deleted!",
        .otherAnswerMessage = "Please make sure you did everything right!! GRX ERR!!!",
        .deleteStyle        = DeleteStyle::TrapsToError,
    };
    // clang-format on
    return kind;
}

} // namespace

Form9::Form9() : StaffEditor(kind()) {}

} // namespace records
