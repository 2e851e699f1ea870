#pragma once

#include <functional>

class TObject;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// Modifier keys and held buttons at the time of a mouse event.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;
using TMouseEvent =
    std::function<void(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject *Sender, TShiftState Shift, int X, int Y)>;
// The pointer over a control with or without a button held, or leaving it (Inside false).
using TPointerEvent = std::function<void(bool Inside, int X, int Y)>;
// Mouse wheel turns at a point: positive away from the user.
using TWheelEvent = std::function<void(int X, int Y, int Steps)>;
