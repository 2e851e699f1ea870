#pragma once

#include <cstdint>
#include <functional>

#include "String.h"
#include "TDialogView.h"
#include "TOverlay.h"
#include "TPlotSelection.h"

class TBitmap;
class TCanvas;
class TForm;

// What the program's windows offer everything added to them: the one way
// in, so that no addition knows which edit, tick or button holds what.
// The windows implement it; all of it runs on the main thread.
class TPlotWindows {
  public:
    enum TWindow { wMain, wPlot };
    using TKeyHandler = std::function<bool(const String &Keys)>;
    using TPointerHandler = std::function<void(bool Inside, int X, int Y)>;
    using TWheelHandler = std::function<void(int X, int Y, int Steps)>;

    // The sample store as the main window holds it now.
    struct TStore {
        int Records = 0, Rows = 0, Columns = 0;
        float ***Samples = nullptr;
        std::uint64_t Generation = 0;
    };

    virtual ~TPlotWindows() = default;

    // The settings dialog's view, read and written as a user would type it.
    virtual TDialogView View() const = 0;
    virtual void SetView(const TDialogView &View) = 0;
    // The main window's selection texts; a text left empty is not written.
    virtual TPlotSelection::TTexts SelectionTexts() const = 0;
    virtual void SetSelectionTexts(const TPlotSelection::TTexts &Texts) = 0;
    // A press of Plot, with all that follows from it.
    virtual void Plot() = 0;

    // The current data file, and whether any load has succeeded yet.
    virtual String CurrentFile() const = 0;
    virtual bool FileLoaded() const = 0;
    virtual TStore Store() const = 0;
    // Opens Path as a drop of it on the main window does.
    virtual void OpenAsDropped(const String &Path) = 0;
    // The open-file flow's load of the current file, on the main thread,
    // and the two buttons it disables meanwhile.
    virtual void LoadCurrentFile() = 0;
    virtual void SetOpenAndPlotEnabled(bool Enabled) = 0;

    // The plot window: shown or not, its caption, its canvas's picture (null
    // before the first paint) and the canvas itself for its pen and brush.
    virtual bool PlotShown() const = 0;
    virtual String PlotCaption() const = 0;
    virtual const TBitmap *Picture() const = 0;
    virtual const TCanvas *Canvas() const = 0;
    // The window itself, as the parent of a dialog or a window placed beside it.
    virtual TForm *Window(TWindow Which) = 0;
    // The picture's size on the screen, in screen pixels.
    virtual void ShownSize(int &Width, int &Height) const = 0;

    virtual void AddKeyHandler(TWindow Which, TKeyHandler Handler) = 0;
    // What the plot window draws over its picture, and what it tells of the
    // pointer and the wheel; one of each.
    virtual void SetOverlay(std::function<TOverlay()> Overlay) = 0;
    virtual TOverlay Overlay() const = 0;
    virtual void OverlayChanged() = 0;
    virtual void SetPointerHandler(TPointerHandler Handler) = 0;
    virtual void SetWheelHandler(TWheelHandler Handler) = 0;
};
