#pragma once

#include <cstdint>
#include <vector>

#include "String.h"

class TForm;

// Window messages that forms dispatch. Only the file drop is used.
constexpr unsigned WM_DROPFILES = 0x0233;

struct TMessage {
    unsigned Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};

// The files of one drop, in the order the file manager gave them.
struct TDropFiles {
    std::vector<String> Paths;
};
using HDROP = TDropFiles *;

// Accept dropped files on the form's window (or stop accepting them).
void DragAcceptFiles(TForm *Form, bool Accept);
// Copies path Index of the drop into Buffer, cut to Size - 1 bytes and
// terminated; returns the bytes copied. Index 0xFFFFFFFF returns the count.
unsigned DragQueryFile(HDROP Drop, unsigned Index, char *Buffer, unsigned Size);
// Releases the drop.
void DragFinish(HDROP Drop);

// Reports the mouse to the form's image until the button that pressed is released.
void SetCapture(TForm *Form);
void ReleaseCapture();
