#pragma once

#include <mutex>

#include "Property.h"
#include "TComponent.h"

// The file-open dialog. Execute may be called from any thread: the dialog
// opens on the main thread without blocking it (several can be open), and the
// caller waits for the answer. Any name is accepted, existing or not.
class TOpenDialog : public TComponent {
  public:
    using TComponent::TComponent;

    bool Execute();

    String GetFileName() const;
    void SetFileName(String Value);
    TProperty<TOpenDialog, String, &TOpenDialog::GetFileName, &TOpenDialog::SetFileName> FileName{this};

    // The dialog's own words, as the program gives them (none: Qt's), and
    // Qt's other words in this language (e.g. "zh_CN") while it is open.
    // Set before the first Execute.
    String Title, LookInLabel, FileNameLabel, FileTypeLabel, OpenButton, CancelButton, Language;

    const char *KindName() const override { return "TOpenDialog"; }

  private:
    mutable std::mutex mutex_;
    String fileName_;
};
