#include "TPlotExport.h"

#include "BitmapFont.h"
#include "Exception.h"
#include "Picimage.h"
#include "Picu.h"
#include "TFileStamp.h"
#include "TPictureFile.h"
#include "TPlotRecorder.h"
#include "TVectorPicture.h"

namespace {

// A colour as pen mode pmNotCopy paints it: each of its bytes inverted.
TColor Shown(TColor Pen)
{
    return ~Pen & 0xFFFFFF;
}

// What the plot window draws over the canvas now, if anything.
TOverlay Overlay()
{
    TImage *image = Form2->Image1;
    return image->OnOverlay ? image->OnOverlay() : TOverlay{};
}

void WriteVectors(const String &Path, TPictureFormat Format, const TBitmap &Canvas,
                  const TPictureTexts &Texts)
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
    picture.Overlay(Overlay());
    picture.Finish();
}

} // namespace

void TPlotExport::Install()
{
    TPlotRecorder::Instance();
}

void TPlotExport::Write(const String &Path, bool OverlayOnPng)
{
    const TBitmap *canvas = Form2->Image1->Picture();
    const TPictureFormat format = TPictureFile::FormatOf(Path);
    if (format == pfUnknown) throw Exception("Cannot write " + Path + ": not a .png, .svg or .pdf name");
    if (!canvas || (format != pfPng && TPlotRecorder::Instance().Empty()))
        throw Exception("Cannot write " + Path + ": nothing has been plotted yet");
    // The picture never replaces the data it shows, under whatever name or link.
    const String data = Form1->OpenDialog1->FileName;
    const TFileStamp out = TFileStamp::Of(Path), in = TFileStamp::Of(data);
    if (out.Exists && in.Exists && out.Device == in.Device && out.Inode == in.Inode)
        throw Exception("Cannot write " + Path + ": it is the data file " + data);
    const TPictureTexts texts{{"Title", Form2->Caption}, {"File", data}, {"Software", "Tarnell"}};
    if (format == pfPng) {
        const TOverlay overlay = OverlayOnPng ? Overlay() : TOverlay{};
        TPictureFile::WritePng(Path, *canvas, texts, &overlay);
    } else {
        WriteVectors(Path, format, *canvas, texts);
    }
}
