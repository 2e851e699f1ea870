#include "TLegendFeed.h"

#include "TApplication.h"
#include "TPlotLegend.h"
#include "TPlotModel.h"
#include "TSettings.h"

namespace {

constexpr const char *Setting = "Plot/Legend";

TColor Shown(TColor Pen)
{
    return ~Pen & 0xFFFFFF;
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
            window_->List->Add(Line(curve.Record, curve.Column), curve.Shown());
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

void TLegendFeed::CurveBegin(int Record, int Column, TColor Pen)
{
    if (window_) window_->List->Add(Line(Record, Column), Shown(Pen));
}
