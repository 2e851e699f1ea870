#pragma once

#include "String.h"

// Writes the plot as a picture file, the format by the name's extension:
// PNG is the canvas, with the view (the plot window's caption) and the data
// file's name among its texts. Throws an Exception naming the file when it
// cannot be written, or when nothing has been plotted yet.
void ExportPlot(const String &Path);
