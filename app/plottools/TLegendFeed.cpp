#include "TLegendFeed.h"

#include <algorithm>

#include "TApplication.h"
#include "TPlotLegend.h"
#include "TPlotModel.h"
#include "TSettings.h"

namespace {

constexpr const char *Setting = "Plot/Legend";

// How often a running pass's new lines are shown: four times a second, often
// enough to watch the list grow; but a catch-up lays out the whole list, a
// few milliseconds at 100,000 lines, so a longer list catches up less often
// (once a second from 40,000 lines), to stay a small share of the pass.
std::chrono::microseconds CatchUpEvery(int Lines)
{
    return std::clamp(std::chrono::microseconds(25) * Lines, std::chrono::microseconds(250000),
                      std::chrono::microseconds(1000000));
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
        window_->List->OnData = [this](TObject *, int Index, TListLine &Line) { LineOf(Index, Line); };
        window_->List->OnLineClick = [](TObject *, int Index) { ToggleCurve(Index); };
        // Closed by its own button, the legend is off, as L would leave it.
        window_->OnClose = [this](TObject *, TCloseAction &) {
            on_ = false;
            TSettings::Current()->WriteBool(Setting, false);
        };
    }
    // A legend already showing stays where the user has put it, and
    // catches up as passes go.
    if (window_->Visible) return;
    Catch();
    window_->PlaceBeside(TPlotModel::Instance().Windows().Window(TPlotWindows::wPlot));
    window_->Visible = true;
}

void TLegendFeed::LineOf(int Index, TListLine &Line) const
{
    const std::vector<TPlotPass::TCurve> &curves = TPlotModel::Instance().LastPass().Curves;
    if (Index < 0 || static_cast<std::size_t>(Index) >= curves.size()) return;
    const TPlotPass::TCurve &curve = curves[static_cast<std::size_t>(Index)];
    Line.Text = TLegendFeed::Line(curve.Record, curve.Column);
    Line.Swatch = curve.Shown();
    Line.Greyed = curve.Hidden;
    // A swatch of its colour while it is drawn the pass's own way, else a sample of its look.
    Line.HasSample = curve.Styled || curve.Parts != cpBoth || curve.Hidden;
    Line.Sample = {curve.Style, curve.Marker, curve.Parts != cpMarkers, curve.Parts != cpLines};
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

void TLegendFeed::Clear()
{
    caught_ = TClock::now();
    if (!window_) return;
    // A legend in sight keeps its length until it catches up: emptied and
    // filled again, its list would be laid out and painted twice a pass,
    // scroll bar and all, where a view step that plots the same curves
    // again needs only its lines in sight painted anew.
    if (window_->Visible)
        stale_ = true;
    else
        window_->List->Clear();
}

void TLegendFeed::Catch()
{
    caught_ = TClock::now();
    if (!window_) return;
    TListBox &list = *window_->List;
    const int kept = stale_ ? list.Count() : 0;
    stale_ = false;
    list.SetCount(static_cast<int>(TPlotModel::Instance().LastPass().Curves.size()));
    list.LinesChanged(0, kept - 1);
}

void TLegendFeed::CanvasFilled(bool PassStart)
{
    // A pass that fails before its first curve leaves the legend as empty as its last pass.
    if (PassStart) Clear();
}

void TLegendFeed::PassBegins(const TPlotPass &)
{
    Clear();
    if (on_) Show(true);
}

void TLegendFeed::CurveBegin(int, int, TColor)
{
    // A hidden legend needs its lines only once the pass is over.
    if (on_ && window_ && TClock::now() - caught_ >= CatchUpEvery(window_->List->Count())) Catch();
}

void TLegendFeed::PassEnds()
{
    Catch();
}
