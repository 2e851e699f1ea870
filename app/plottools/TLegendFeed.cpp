#include "TLegendFeed.h"

#include "TApplication.h"
#include "TPlotLegend.h"
#include "TPlotModel.h"
#include "TSettings.h"

namespace {

constexpr const char *Setting = "Plot/Legend";

// A curve's line: a swatch of its colour while it is drawn the pass's own
// way, else a sample of its look; a hidden curve greyed.
void AddLine(TListBox &List, const TPlotPass::TCurve &Curve)
{
    const String text = TLegendFeed::Line(Curve.Record, Curve.Column);
    if (!Curve.Styled && Curve.Parts == cpBoth && !Curve.Hidden) {
        List.Add(text, Curve.Shown());
        return;
    }
    List.Add(text, Curve.Shown(),
             {Curve.Style, Curve.Marker, Curve.Parts != cpMarkers, Curve.Parts != cpLines}, Curve.Hidden);
}

} // namespace

TLegendFeed::TLegendFeed() : on_(TSettings::Current()->ReadBool(Setting, false))
{
    TPlotModel::Instance().AddObserver(this);
}

String TLegendFeed::Line(int Record, int Column)
{
    return "记录 " + std::to_string(Record + 1) + "，列 " + std::to_string(Column);
}

void TLegendFeed::Toggle()
{
    on_ = !on_;
    TSettings::Current()->WriteBool(Setting, on_);
    TPlotModel::Instance().Windows().OverlayChanged();
    Show(on_);
}

void TLegendFeed::Show(bool Shown)
{
    if (!Shown) {
        if (window_) window_->Hide();
        return;
    }
    if (!window_) {
        Application->CreateForm(window_);
        for (const TPlotPass::TCurve &curve : TPlotModel::Instance().LastPass().Curves)
            AddLine(*window_->List, curve);
        window_->List->OnLineClick = [](int Index) { ToggleCurve(Index); };
        // Closed by its own button, the legend is off, as L would leave it.
        window_->OnClose = [this](TObject *, TCloseAction &) {
            on_ = false;
            TSettings::Current()->WriteBool(Setting, false);
        };
    }
    // A legend already showing stays where the user has put it.
    if (window_->Visible) return;
    window_->PlaceBeside(TPlotModel::Instance().Windows().Window(TPlotWindows::wPlot));
    window_->Visible = true;
}

void TLegendFeed::CanvasFilled(bool PassStart)
{
    // A pass that fails before its first curve leaves the legend as empty as its last pass.
    if (PassStart && window_) window_->List->Clear();
}

void TLegendFeed::PassBegins(const TPlotPass &)
{
    if (window_) window_->List->Clear();
    if (on_) Show(true);
}

void TLegendFeed::CurveBegin(int, int, TColor)
{
    if (window_) AddLine(*window_->List, TPlotModel::Instance().LastPass().Curves.back());
}

void TLegendFeed::ToggleCurve(int Index)
{
    TPlotModel &model = TPlotModel::Instance();
    const std::vector<TPlotPass::TCurve> &curves = model.LastPass().Curves;
    if (Index < 0 || std::size_t(Index) >= curves.size()) return;
    const TPlotPass::TCurve curve = curves[std::size_t(Index)];
    model.SetHidden(curve.Record, curve.Column, !model.Hidden(curve.Record, curve.Column));
    // Plotted once the click is over: the pass refills the list that was clicked.
    Application->Post([] { Application->Deliver([] { TPlotModel::Instance().Plot(); }); });
}
