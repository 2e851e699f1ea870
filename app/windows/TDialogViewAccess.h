#pragma once

#include "TDialogView.h"

// The settings dialog's controls by what they mean: Edit1 and Edit2 the X
// and Y zoom, Edit3 and Edit4 X start and end, Edit5 and Edit6 Y start and
// end, CheckBox1 and CheckBox2 the X and Y end in force.
class TDialogViewAccess {
  public:
    static TDialogView Get();
    // The ticks first, so that each box's click handler sets its edits'
    // enabled states before the texts are written, as a user's clicks would.
    static void Set(const TDialogView &View);
};
