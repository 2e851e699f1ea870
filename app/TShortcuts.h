#pragma once

// The keys of the additions for files and pictures: F5 reloads the current
// file and Ctrl+R turns the watch on or off (remembered between runs), in
// either window; in the plot window Ctrl+C copies the canvas and Ctrl+S
// saves the plot as a picture file (PNG, SVG or PDF) named in a dialog.
class TShortcuts {
  public:
    // Adds the keys to the windows; after they are created.
    static void Install();
};
