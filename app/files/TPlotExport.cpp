#include "TPlotExport.h"

#include <algorithm>

#include "BitmapFont.h"
#include "Exception.h"
#include "TBitmap.h"
#include "TFileStamp.h"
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
    WriteScaled(Path, Format, Canvas, Texts, Over, 1);
}

void TPlotExport::WriteScaled(const String &Path, TPictureFormat Format, const TBitmap &Canvas,
                              const TPictureTexts &Texts, const TOverlay &Over, int Scale)
{
    const TPlotRecorder &pass = TPlotRecorder::Instance();
    TVectorPicture picture(Path, Format, Canvas.Width(), Canvas.Height(), Texts, Scale);
    for (const TPlotRecorder::TAxis &axis : pass.Axes())
        picture.Line(axis.From, axis.To, clBlack, axis.Style);
    if (!pass.LabelText().empty())
        picture.Text(pass.LabelAt(), pass.LabelText(), BitmapFont::CellWidth, BitmapFont::CellHeight,
                     BitmapFont::GlyphTop + 7, clBlack, pass.LabelBoxed() ? pass.LabelBackground() : clWhite);
    for (const TPlotRecorder::TCurve &curve : pass.Curves()) {
        const TColor shown = Shown(curve.Pen);
        if (curve.LinesPainted && curve.Points.size() > 1)
            picture.Polyline(curve.Points.data(), curve.Points.size(), shown, curve.Style);
        if (!curve.MarkersPainted) continue;
        // The markers' white inside shows black.
        for (const TRect &marker : curve.Markers) {
            if (curve.Marker == msEllipse) {
                picture.Ellipse(marker, shown, Shown(clWhite), curve.Style);
            } else if (curve.Marker == msSquare) {
                picture.Rectangle(marker, shown, Shown(clWhite), curve.Style);
            } else {
                // The diagonals as the canvas paints them, each end pixel excluded.
                const int left = std::min(marker.Left, marker.Right),
                          right = std::max(marker.Left, marker.Right);
                const int top = std::min(marker.Top, marker.Bottom),
                          bottom = std::max(marker.Top, marker.Bottom);
                picture.Line({left, top}, {right - 1, bottom - 1}, shown, curve.Style);
                picture.Line({left, bottom - 1}, {right - 1, top}, shown, curve.Style);
            }
        }
    }
    picture.Overlay(Over);
    picture.Finish();
}

void TPlotExport::Install()
{
    TPlotRecorder::Instance();
}

void TPlotExport::Write(const String &Path, bool AsShown, int Scale)
{
    const TPlotWindows &windows = TPlotModel::Instance().Windows();
    const TBitmap *canvas = windows.Picture();
    const TPictureFormats::TEntry *format = TPictureFormats::Of(Path);
    if (!format)
        throw Exception("Cannot write " + Path + ": not a " + TPictureFormats::Extensions() + " name");
    if (Scale < 1 || Scale > MaxScale)
        throw Exception("Cannot write " + Path + ": the scale must be 1 to " + std::to_string(MaxScale));
    const bool vectors = format->Format == pfSvg || format->Format == pfPdf;
    const bool scaled = Scale > 1 && (vectors || format->Format == pfPng);
    if (!canvas || ((format->Format != pfPng || scaled) && TPlotRecorder::Instance().Empty()))
        throw Exception("Cannot write " + Path + ": nothing has been plotted yet");
    // The picture never replaces the data it shows, under whatever name or link.
    const String data = windows.CurrentFile();
    const TFileStamp out = TFileStamp::Of(Path), in = TFileStamp::Of(data);
    if (out.Exists && in.Exists && out.Device == in.Device && out.Inode == in.Inode)
        throw Exception("Cannot write " + Path + ": it is the data file " + data);
    const TPictureTexts texts{{"Title", windows.PlotCaption()}, {"File", data}, {"Software", "Tarnell"}};
    // The overlay goes into a vector picture always, into a PNG when asked.
    const bool overlay = format->Format != pfPng || AsShown;
    const TOverlay over = overlay ? windows.Overlay() : TOverlay{};
    if (scaled)
        WriteScaled(Path, format->Format, *canvas, texts, over, Scale);
    else
        format->Write(Path, format->Format, *canvas, texts, over);
}
