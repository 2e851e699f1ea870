#include "TPlotAnnotations.h"

#include <algorithm>
#include <array>

#include "TApplication.h"
#include "TBitmap.h"
#include "TLegendFeed.h"
#include "TPlotGeometry.h"
#include "TPlotModel.h"
#include "TPlotTitles.h"
#include "TSettings.h"

namespace {

using G = TPlotGeometry;

constexpr TColor Ink = 0x202020;
constexpr const char *TitleSetting = "Plot/Title", *XTitleSetting = "Plot/XTitle",
                     *YTitleSetting = "Plot/YTitle", *InsetSetting = "Plot/LegendInset";
// The inset's lines at most, and the box the corner is chosen by, in canvas
// pixels: about what the inset covers at 1x.
constexpr std::size_t InsetLines = 16;
constexpr int InsetWidth = 130, InsetLineHeight = 17;
// Below the top corners: room for the title and the read-out.
constexpr int InsetTopGap = 24;

TSettings &Settings()
{
    return *TSettings::Current();
}

} // namespace

TPlotAnnotations::TPlotAnnotations()
    : titles_{Settings().Read(TitleSetting, ""), Settings().Read(XTitleSetting, ""),
              Settings().Read(YTitleSetting, "")},
      inset_(Settings().ReadBool(InsetSetting, false))
{
}

void TPlotAnnotations::SetTitles(const TTitles &Titles)
{
    titles_ = Titles;
    Settings().Write(TitleSetting, Titles.Title);
    Settings().Write(XTitleSetting, Titles.XTitle);
    Settings().Write(YTitleSetting, Titles.YTitle);
    TPlotModel::Instance().Windows().OverlayChanged();
}

void TPlotAnnotations::ToggleInset()
{
    inset_ = !inset_;
    Settings().WriteBool(InsetSetting, inset_);
    TPlotModel::Instance().Windows().OverlayChanged();
}

void TPlotAnnotations::ShowDialog()
{
    if (!dialog_) {
        Application->CreateForm(dialog_);
        dialog_->OnConfirm = [this] {
            SetTitles({dialog_->TitleEdit->Text, dialog_->XTitleEdit->Text, dialog_->YTitleEdit->Text});
        };
    }
    dialog_->TitleEdit->Text = titles_.Title;
    dialog_->XTitleEdit->Text = titles_.XTitle;
    dialog_->YTitleEdit->Text = titles_.YTitle;
    TForm *plot = TPlotModel::Instance().Windows().Window(TPlotWindows::wPlot);
    if (!dialog_->Visible) {
        dialog_->Left = plot->GetLeft() + 40;
        dialog_->Top = plot->GetTop() + 40;
    }
    dialog_->Show();
}

TOverlay::TInset TPlotAnnotations::Inset(const TPlotPass &Pass, std::size_t MaxLines)
{
    TOverlay::TInset inset;
    std::size_t more = 0;
    for (const TPlotPass::TCurve &curve : Pass.Curves) {
        if (curve.Hidden) continue;
        if (inset.Lines.size() == MaxLines) {
            ++more;
            continue;
        }
        inset.Lines.push_back({TLegendFeed::Line(curve.Record, curve.Column), curve.Shown(), curve.Style,
                               curve.Marker, curve.Parts != cpMarkers, curve.Parts != cpLines});
    }
    if (more > 0) inset.More = "另有 " + std::to_string(more) + " 条曲线";
    return inset;
}

TPlotAnnotations::TCorner TPlotAnnotations::QuietCorner(const TBitmap &Picture, int Width, int Height)
{
    const auto ink = [&](int left, int top) {
        long count = 0;
        const int right = std::min(left + Width, Picture.Width()),
                  bottom = std::min(top + Height, Picture.Height());
        // Every second pixel of every second row is enough to tell corners apart.
        for (int y = std::max(top, 0); y < bottom; y += 2)
            for (int x = std::max(left, 0); x < right; x += 2)
                count += (Picture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return count;
    };
    const std::array<long, 4> counts = {
        ink(G::Right - Width, G::Top + InsetTopGap), ink(G::Left, G::Top + InsetTopGap),
        ink(G::Right - Width, G::Bottom - Height), ink(G::Left, G::Bottom - Height)};
    return TCorner(std::min_element(counts.begin(), counts.end()) - counts.begin());
}

TPlotAnnotations::TCorner TPlotAnnotations::InsetCorner() const
{
    const TPlotModel &model = TPlotModel::Instance();
    const TBitmap *picture = model.Windows().Picture();
    if (!picture) return cTopRight;
    std::size_t shown = 0;
    for (const TPlotPass::TCurve &curve : model.LastPass().Curves)
        shown += !curve.Hidden;
    const int lines = int(std::min(shown, InsetLines + 1));
    return QuietCorner(*picture, InsetWidth, lines * InsetLineHeight + InsetLineHeight / 2);
}

void TPlotAnnotations::AddTo(TOverlay &Overlay) const
{
    const TPlotPass &pass = TPlotModel::Instance().LastPass();
    if (!pass.Plotted) return;
    using P = TOverlay::TPoint;
    const double middleX = (G::Left + G::Right) / 2.0, middleY = (G::Top + G::Bottom) / 2.0;
    if (inset_) {
        TOverlay::TInset inset = Inset(pass, InsetLines);
        if (!inset.Lines.empty() || !inset.More.empty()) {
            const TCorner corner = InsetCorner();
            const bool right = corner == cTopRight || corner == cBottomRight;
            const bool top = corner == cTopRight || corner == cTopLeft;
            inset.At = P{right ? double(G::Right) : double(G::Left), top ? double(G::Top) : double(G::Bottom),
                         right ? -6 : 6, top ? InsetTopGap : -6};
            inset.Horizontal = right ? TOverlay::aEnd : TOverlay::aStart;
            inset.Vertical = top ? TOverlay::aStart : TOverlay::aEnd;
            Overlay.Insets.push_back(std::move(inset));
        }
    }
    // The title over the plot area's top, the x title below the x numbers,
    // the y title upright in the margin right of the plot area.
    if (!titles_.Title.empty())
        Overlay.Texts.push_back(
            {P{middleX, G::Top, 0, 3}, titles_.Title, TOverlay::aMiddle, TOverlay::aStart, Ink, true, 15});
    if (!titles_.XTitle.empty())
        Overlay.Texts.push_back({P{middleX, G::Bottom, 0, 26}, titles_.XTitle, TOverlay::aMiddle,
                                 TOverlay::aStart, Ink, true, 13});
    if (!titles_.YTitle.empty())
        Overlay.Texts.push_back({P{G::Right, middleY, 6, 0}, titles_.YTitle, TOverlay::aStart,
                                 TOverlay::aMiddle, Ink, true, 13, true});
}
