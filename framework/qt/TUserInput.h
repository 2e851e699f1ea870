#pragma once

#include <vector>

#include "String.h"

class TControl;
class TForm;
class TEdit;
class TCheckBox;
class TListBox;

// Input delivered the way a user's would be: through the widgets, so that a
// disabled or hidden control, or a disabled window, does nothing. Each call
// returns false when a user could not have done it.
class TUserInput {
  public:
    enum TMouseAction { maPress, maMove, maRelease, maHover };

    static bool Click(TControl *Control);
    static bool Type(TEdit *Edit, const String &Text);
    static bool Toggle(TCheckBox *Box);
    // A click on line Index (from 0) of a list.
    static bool PickLine(TListBox *List, int Index);
    static bool Activate(TForm *Form);
    static bool CloseButton(TForm *Form);
    static bool Drop(TForm *Form, const std::vector<String> &Paths);
    static bool Mouse(TControl *Control, TMouseAction Action, int X, int Y);
    // Keys as Qt writes them ("Home", "Alt+Left", "Ctrl+0"; several apart
    // with ", "), pressed and released one after the other in the window.
    static bool Key(TForm *Form, const String &Keys);
    // The mouse wheel turned by Steps (positive away from the user) over a control.
    static bool Wheel(TControl *Control, int X, int Y, int Steps);
    // Whether Key understands the text.
    static bool KeysValid(const String &Keys);

    // The file dialogs now showing, oldest first, and their answers.
    static int OpenDialogs();
    static bool AnswerDialog(const String *Path); // null: cancel
    // Picks Text among the oldest dialog's extra choices; false with no
    // dialog, no choice or no such text.
    static bool ChooseInDialog(const String &Text);
    // Picks the oldest file dialog's type Index (from 0) in its list of types.
    static bool ChooseDialogType(int Index);
    // True when nothing is queued for the main thread and every thread has
    // ended or waits for a user's answer.
    static bool Idle();
    // Handles messages until Idle() holds.
    static void WaitIdle();
    // Handles messages for up to the given time.
    static void Pump(int Milliseconds);
};
