#pragma once

#include <string>
#include <vector>

// The keys the monkey presses. A test holds them against the program's own
// key table, so a key added there is pressed here too.

// The plot window's tools; Home and Alt+Left twice, to come more often. In
// the main window they reach a focused edit or button like any other key
// (none of them clicks a button there). Esc stops a pass that the keys
// pressed inside one land in.
inline const std::vector<std::string> PlotKeys = {
    "A",         "G",          "L",    "P",      "F1",          "Home", "Ctrl+0",     "Alt+Left",
    "Backspace", "Alt+Right",  "Left", "Right",  "Up",          "Down", "Shift+Left", "Shift+Right",
    "Shift+Up",  "Shift+Down", "+",    "-",      "=",           "Home", "Alt+Left",   "M",
    "T",         "Shift+L",    "Esc",  "Ctrl+L", "Ctrl+Shift+L"};
// Reload and watch in either window, copy in the plot window.
inline const std::vector<std::string> FileKeys = {"F5", "Ctrl+R", "Ctrl+C"};
// Keys of the table the monkey leaves alone: the dialogs of Ctrl+S and
// Ctrl+E wait for a name, which the save and export tests give.
inline const std::vector<std::string> KeysNotPressed = {"Ctrl+S", "Ctrl+E"};
// Keys no tool takes.
inline const std::vector<std::string> OtherKeys = {"F5",     "X",          "1",        "Ctrl+Home",
                                                   "Alt+Up", "Shift+Home", "Ctrl+Left"};
