#pragma once

#include <functional>
#include <vector>

#include "TComponent.h"

class TForm;

// The dialog that asks for the name of a file to write. It opens without
// holding up its caller, like a file-open dialog that a script can answer,
// and reports a confirmed name on the main thread. Its texts are the
// program's to give, so that it speaks the program's language.
class TSaveDialog : public TComponent {
  public:
    using TComponent::TComponent;

    struct TFileType {
        String Name;      // shown in the list of types, e.g. "PNG image"
        String Extension; // with its dot, e.g. ".png"
    };

    String Title;
    String FileName; // the name it opens with, folder included
    std::vector<TFileType> FileTypes;
    // The dialog's own words: its field labels and its two buttons.
    String LookInLabel, FileNameLabel, FileTypeLabel, SaveButton, CancelButton;
    // Qt's own words in the dialog (its list's column titles, its tool tips)
    // in this language, e.g. "zh_CN", where Qt has them.
    String Language;
    // Asked when the name chosen exists; the answer OK replaces the file.
    String ReplaceQuestion; // %s stands for the name
    // A choice offered below the file types (none when empty), Choice the
    // one it opens with.
    String ChoiceLabel;
    std::vector<String> Choices;
    int Choice = 0;
    // The type chosen at first when the name does not say, counted from 0;
    // -1 for the name's.
    int InitialType = -1;

    // Opens the dialog over Parent; Saved receives the confirmed name, which
    // ends in the extension of its type (added when it ends in none of them).
    void Execute(TForm *Parent, std::function<void(const String &Path)> Saved);
    // The same, Saved also receiving the type chosen in the list (counted
    // from 0; types may share an extension and differ in what is written)
    // and the index of the choice made.
    void Execute(TForm *Parent, std::function<void(const String &Path, int Type, int Choice)> Saved);

    const char *KindName() const override { return "TSaveDialog"; }
};
