#pragma once

#include "String.h"

// The program's start-up: the application object and its title, the three
// windows, then the message loop until the main window closes. A File given
// is opened as a drop of it on the main window would open it, before the
// loop starts. Returns 0, also when start-up failed and said why.
int Startup(const String &File = {});
