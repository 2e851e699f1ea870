#pragma once

#include <functional>

#include "TBitBtn.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"

// The small dialog "图注" over the plot window: the plot's title and its
// axes' titles. It only shows and takes the texts; TPlotAnnotations keeps them.
class TPlotTitles : public TForm {
  public:
    TLabel *TitleText = nullptr;
    TEdit *TitleEdit = nullptr;
    TLabel *XTitleText = nullptr;
    TEdit *XTitleEdit = nullptr;
    TLabel *YTitleText = nullptr;
    TEdit *YTitleEdit = nullptr;
    TBitBtn *OkButton = nullptr;
    TBitBtn *CancelButton = nullptr;
    // Told on OK, after the dialog is hidden.
    std::function<void()> OnConfirm;

    explicit TPlotTitles(TComponent *Owner);
    void OkButtonClick(TObject *Sender);
    void CancelButtonClick(TObject *Sender);

    static constexpr const char *StoredLayoutName = "PlotTitles.form";
    static const char *StoredLayout();
};
