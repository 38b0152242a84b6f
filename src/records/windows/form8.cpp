// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/windows/form8.h"

namespace records {

namespace {

// Supplies the texts, positions and delete style from which StaffEditor builds and runs this
// window. With ReportsFailures, a failed delete shows only the file operation's own error, so
// otherAnswerMessage is left for unexpected delete answers. The save button stands beside the
// boxes, at 1800, past their right edge at 120 + 1575 = 1695, which lets frame1 be only 975 high.
const StaffKind& kind() {
    // clang-format off
    static const StaffKind kind{
        .formName           = "Form8",
        .caption            = "Referees",
        .clientArea         = {3360, 1785, 3405, 4200},
        .extension          = ".ref",
        .frame1Caption      = "Make a Ref",
        .frame1             = {360, 2400, 2655, 975},
        .nameDefault        = "Ref's Name",
        .saveCaption        = "Save Referee",
        .saveButton         = {1800, 240, 735, 495},
        .frame2Caption      = "Delete Ref",
        .frame2             = {360, 3360, 2655, 735},
        .saveQuestion       = "Are you sure you want to save this Referee? Yes(1), No(2)",
        .fileNameQuestion   = "Referees filename:",
        .savedMessage       = "Your Referee is Saved",
        .deleteQuestion     = "Are you sure you want to delete this Referee? Yes(1), No(2)",
        .deletedMessage     = "Your Referee has been deleted!",
        .otherAnswerMessage = "Please Pick a number!",
        .deleteStyle        = DeleteStyle::ReportsFailures,
    };
    // clang-format on
    return kind;
}

} // namespace

Form8::Form8() : StaffEditor(kind()) {}

} // namespace records
