#pragma once

#include "TPlotWindows.h"

// The program's three windows as the plot model offers them to the
// additions: the one place beside the windows' own units that knows their
// controls.
class TWindowsBridge : public TPlotWindows {
  public:
    // Creates the main window, the plot window and the settings dialog, in
    // that order, and attaches them to the plot model.
    static void CreateWindows();

    TDialogView View() const override;
    void SetView(const TDialogView &View) override;
    TPlotSelection::TTexts SelectionTexts() const override;
    void SetSelectionTexts(const TPlotSelection::TTexts &Texts) override;
    void Plot() override;
    String CurrentFile() const override;
    bool FileLoaded() const override;
    TStore Store() const override;
    void OpenAsDropped(const String &Path) override;
    void LoadCurrentFile() override;
    void SetOpenAndPlotEnabled(bool Enabled) override;
    bool PlotShown() const override;
    String PlotCaption() const override;
    const TBitmap *Picture() const override;
    const TCanvas *Canvas() const override;
    TForm *Window(TWindow Which) override;
    void ShownSize(int &Width, int &Height) const override;
    void AddKeyHandler(TWindow Which, TKeyHandler Handler) override;
    void SetOverlay(std::function<TOverlay()> Overlay) override;
    TOverlay Overlay() const override;
    void OverlayChanged() override;
    void SetPointerHandler(TPointerHandler Handler) override;
    void SetWheelHandler(TWheelHandler Handler) override;
};
