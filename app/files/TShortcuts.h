#pragma once

// What the keys for files and pictures do: reload the current file, turn
// the watch on or off (remembered between runs), copy the canvas to the
// clipboard, and save the plot as a picture file named in a dialog.
class TShortcuts {
  public:
    // Turns the watch on when it was on at the last run; after the windows exist.
    static void Install();

    static void Reload();
    static void ToggleWatch();
    static void CopyPicture();
    static void SavePicture();
};
