#pragma once

#include <functional>
#include <memory>

#include "TColor.h"
#include "TControl.h"

// How a line's swatch shows a curve: a short stretch of line in Style
// through a marker of Shape, either left out when not drawn.
struct TListSample {
    TPenStyle Style = psSolid;
    TMarkerShape Shape = msEllipse;
    bool Line = true, Marker = true;
};

// One line of a list: its text after a small swatch of its colour (red in
// the low byte), or after a sample of a curve drawn in it; a greyed line
// shows both faded.
struct TListLine {
    String Text;
    TColor Swatch = 0;
    bool Greyed = false;
    bool HasSample = false;
    TListSample Sample;
};

class TListLines;

// A list of lines that scrolls when they do not fit. It holds only their
// count and asks OnData for a line when it shows it, so a list of any
// length costs the same to fill and to show as the few lines in sight.
class TListBox : public TControl {
  public:
    using TDataEvent = std::function<void(TObject *Sender, int Index, TListLine &Line)>;
    using TLineEvent = std::function<void(TObject *Sender, int Index)>;

    explicit TListBox(TComponent *Owner);
    ~TListBox() override;

    TDataEvent OnData;
    // A click on a line, by the user or by Click.
    TLineEvent OnLineClick;

    int Count() const { return count_; }
    // Lines past the old count are new ones; with fewer, the last are gone.
    // The lines kept are taken as they were, unless LinesChanged says otherwise.
    void SetCount(int Count);
    void Clear() { SetCount(0); }
    // Lines First to Last have changed (their text, swatch or greying).
    void LinesChanged(int First, int Last);
    // A line as the list shows it.
    TListLine Line(int Index) const;

    // The line at the top of the list; setting it scrolls as far as the
    // list's length allows.
    int TopIndex() const;
    void SetTopIndex(int Index);
    void Click(int Index);

    const char *KindName() const override { return "TListBox"; }
    void SetStoredProperty(const String &Name, const String &Value) override;
    void CreatePeer(TForm *Form) override;

  private:
    int count_ = 0;
    std::unique_ptr<TListLines> lines_;
};
