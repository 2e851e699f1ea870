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

    const char *KindName() const override { return "TOpenDialog"; }

  private:
    mutable std::mutex mutex_;
    String fileName_;
};
