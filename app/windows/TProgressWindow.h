#pragma once

#include "TBitBtn.h"
#include "TForm.h"
#include "TLabel.h"
#include "TProgressBar.h"
#include "TWorkProgress.h"

// "正在读取 FILE": a load still running after half a second shows the bytes
// read of the file's size, a bar, the time left once it can be told, and
// "取消", which ends the load as a failed one. Over the main window, modal
// while shown, and gone when the load ends.
class TProgressWindow : public TForm {
  public:
    TLabel *Label1 = nullptr; // what is read
    TLabel *Label2 = nullptr; // bytes read of the size
    TProgressBar *ProgressBar1 = nullptr;
    TLabel *Label3 = nullptr; // time left
    TBitBtn *BitBtn1 = nullptr;

    explicit TProgressWindow(TComponent *Owner);
    void BitBtn1Click(TObject *Sender);

    // Makes the window follow the loads' progress.
    static void Install();
    // The window, once installed.
    static TProgressWindow *Instance();
    // What it shows now, its texts apart with "; ", or empty when hidden.
    String Shown() const;

    // The texts for a load of Work: bytes read of the size, and the time left.
    static String BytesText(std::int64_t Done, std::int64_t Total);
    static String TimeLeftText(std::optional<double> Seconds);

    // Its texts and bar for Work.
    void Follow(const TWorkProgress::TWork &Work, const TWorkProgress &Progress);

    static constexpr const char *StoredLayoutName = "ProgressWindow.form";
    static const char *StoredLayout();
};
