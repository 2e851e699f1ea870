#include "TPlotExport.h"

#include "BitmapFont.h"
#include "Exception.h"
#include "TBitmap.h"
#include "TPlotModel.h"
#include "TPlotRecorder.h"
#include "TVectorPicture.h"

namespace {

// A colour as pen mode pmNotCopy paints it: each of its bytes inverted.
TColor Shown(TColor Pen)
{
    return ~Pen & 0xFFFFFF;
}

} // namespace

void TPlotExport::WriteCanvas(const String &Path, TPictureFormat, const TBitmap &Canvas,
                              const TPictureTexts &Texts, const TOverlay &Over)
{
    TPictureFile::WritePng(Path, Canvas, Texts, &Over);
}

void TPlotExport::WriteVectors(const String &Path, TPictureFormat Format, const TBitmap &Canvas,
                               const TPictureTexts &Texts, const TOverlay &Over)
{
    const TPlotRecorder &pass = TPlotRecorder::Instance();
    TVectorPicture picture(Path, Format, Canvas.Width(), Canvas.Height(), Texts);
    for (const TPlotRecorder::TAxis &axis : pass.Axes())
        picture.Line(axis.From, axis.To, clBlack, axis.Style);
    if (!pass.LabelText().empty())
        picture.Text(pass.LabelAt(), pass.LabelText(), BitmapFont::CellWidth, BitmapFont::CellHeight,
                     BitmapFont::GlyphTop + 7, clBlack, pass.LabelBoxed() ? pass.LabelBackground() : clWhite);
    for (const TPlotRecorder::TCurve &curve : pass.Curves()) {
        const TColor shown = Shown(curve.Pen);
        if (curve.Points.size() > 1)
            picture.Polyline(curve.Points.data(), curve.Points.size(), shown, curve.Style);
        // The markers' white inside shows black.
        for (const TRect &marker : curve.Markers)
            picture.Ellipse(marker, shown, Shown(clWhite), curve.Style);
    }
    picture.Overlay(Over);
    picture.Finish();
}

void TPlotExport::Install()
{
    TPlotRecorder::Instance();
}

void TPlotExport::Write(const String &Path, bool OverlayOnPng)
{
    const TPlotWindows &windows = TPlotModel::Instance().Windows();
    const TBitmap *canvas = windows.Picture();
    const TPictureFormats::TEntry *format = TPictureFormats::Of(Path);
    if (!format)
        throw Exception("Cannot write " + Path + ": not a " + TPictureFormats::Extensions() + " name");
    if (!canvas || (format->Format != pfPng && TPlotRecorder::Instance().Empty()))
        throw Exception("Cannot write " + Path + ": nothing has been plotted yet");
    const TPictureTexts texts{
        {"Title", windows.PlotCaption()}, {"File", windows.CurrentFile()}, {"Software", "Tarnell"}};
    // The overlay goes into a vector picture always, into a PNG when asked.
    const bool overlay = format->Format != pfPng || OverlayOnPng;
    format->Write(Path, format->Format, *canvas, texts, overlay ? windows.Overlay() : TOverlay{});
}
