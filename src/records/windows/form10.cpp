// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/windows/form10.h"

namespace records {

namespace {

// Describes one staff window as a table of texts, positions and a delete style, and hands it to
// StaffEditor, which builds the controls and does the saving and deleting. The table is built on
// the first call, and later calls return the same object. With TrapsToError, a failed delete ends
// in otherAnswerMessage, the same text that answers a delete question with neither 1 nor 2.
const StaffKind& kind() {
    // clang-format off
    static const StaffKind kind{
        .formName           = "Form10",
        .caption            = "Commentators",
        .clientArea         = {1140, 1515, 3390, 4590},
        .extension          = ".comm",
        .frame1Caption      = "Make a Commentator",
        .frame1             = {360, 2400, 2655, 1335},
        .nameDefault        = "commentator's Name",
        .saveCaption        = "Save commentator",
        .saveButton         = {120, 960, 1575, 255},
        .frame2Caption      = "Delete commentator",
        .frame2             = {360, 3720, 2655, 735},
        .saveQuestion       = "Are you sure you want to save this Commentator? Yes(1), No(2)",
        .fileNameQuestion   = "Commentator's filename:",
        .savedMessage       = "Your commentator is Saved",
        .deleteQuestion     = "Are you sure you want to delete this Commentator? Yes(1), No(2)",
        .deletedMessage     = "Your Commentator has been deleted!",
        .otherAnswerMessage = "Please make sure you did everything right!! GRX ERR!!!",
        .deleteStyle        = DeleteStyle::TrapsToError,
    };
    // clang-format on
    return kind;
}

} // namespace

Form10::Form10() : StaffEditor(kind()) {}

} // namespace records
