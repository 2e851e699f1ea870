#pragma once

#include "String.h"

// Opens Path the way a file dropped on the main window is opened: it becomes
// the current file name and a worker has the main thread load it, with Open
// and Plot disabled meanwhile. Unlike a drop, a path of any length is kept
// whole. Main thread only.
void OpenAsDropped(const String &Path);
