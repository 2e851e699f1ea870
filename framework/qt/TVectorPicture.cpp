#include "TVectorPicture.h"

#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <vector>

#include "Exception.h"
#include "TFileBeside.h"
#include "TOverlayPainter.h"
#include "TWidgetPeer.h"

class TVectorPicturePeer {
  public:
    explicit TVectorPicturePeer(const String &Path) : File(Path) {}
    TFileBeside File;
    std::unique_ptr<QSvgGenerator> Svg;
    std::unique_ptr<QPdfWriter> Pdf;
    std::unique_ptr<QImage> Raster;
    TPictureTexts Texts;
    QPainter Painter;
};

namespace {

QColor ToQColor(TColor Color)
{
    return QColor(int(Color & 0xFF), int(Color >> 8 & 0xFF), int(Color >> 16 & 0xFF));
}

QPen PenOf(TColor Color, TPenStyle Style)
{
    QPen pen(ToQColor(Color), 1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCosmetic(false);
    // psDot: every other pixel, the first painted; the path starts at its
    // first pixel's centre.
    if (Style == psDot) {
        pen.setDashPattern({1.0, 1.0});
        pen.setDashOffset(0.5);
    }
    return pen;
}

// The centre of a canvas pixel.
QPointF Centre(TPoint P)
{
    return QPointF(P.X + 0.5, P.Y + 0.5);
}

} // namespace

TVectorPicture::TVectorPicture(const String &Path, TPictureFormat Format, int Width, int Height,
                               const TPictureTexts &Texts, int Scale)
    : peer_(std::make_unique<TVectorPicturePeer>(Path)), path_(Path)
{
    QString title, description;
    for (std::size_t i = 0; i < Texts.size(); ++i) {
        const QString line = ToQt(Texts[i].first) + QStringLiteral(": ") + ToQt(Texts[i].second);
        if (i == 0)
            title = ToQt(Texts[i].second);
        else
            description += (description.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    QPaintDevice *device = nullptr;
    if (Format == pfSvg) {
        peer_->Svg = std::make_unique<QSvgGenerator>();
        peer_->Svg->setOutputDevice(&peer_->File.Device());
        peer_->Svg->setSize(QSize(Width * Scale, Height * Scale));
        peer_->Svg->setViewBox(QRect(0, 0, Width, Height));
        peer_->Svg->setResolution(96);
        peer_->Svg->setTitle(title);
        peer_->Svg->setDescription(description);
        device = peer_->Svg.get();
    } else if (Format == pfPdf) {
        peer_->Pdf = std::make_unique<QPdfWriter>(&peer_->File.Device());
        // One point a canvas pixel: the page is the canvas.
        peer_->Pdf->setResolution(72);
        peer_->Pdf->setPageLayout(QPageLayout(QPageSize(QSizeF(Width, Height), QPageSize::Point),
                                              QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        peer_->Pdf->setTitle(title);
        peer_->Pdf->setCreator(QStringLiteral("Tarnell"));
        device = peer_->Pdf.get();
    } else if (Format == pfPng) {
        peer_->Raster = std::make_unique<QImage>(Width * Scale, Height * Scale, QImage::Format_RGB32);
        if (peer_->Raster->isNull()) throw Exception("Cannot write " + Path + ": the picture is too large");
        peer_->Texts = Texts;
        device = peer_->Raster.get();
    } else {
        throw Exception("Cannot write " + Path + ": not a PNG, SVG or PDF name");
    }
    if (!peer_->Painter.begin(device))
        throw Exception("Cannot write " + Path + ": the picture did not start");
    if (peer_->Raster) {
        peer_->Painter.scale(Scale, Scale);
        peer_->Painter.setRenderHint(QPainter::Antialiasing, true);
        peer_->Painter.setRenderHint(QPainter::TextAntialiasing, true);
    }
    peer_->Painter.setClipRect(QRect(0, 0, Width, Height));
    peer_->Painter.fillRect(QRect(0, 0, Width, Height), Qt::white);
}

TVectorPicture::~TVectorPicture()
{
    // A picture not finished leaves no file behind: the file beside is
    // dropped unless committed.
    if (peer_->Painter.isActive()) peer_->Painter.end();
}

void TVectorPicture::Line(TPoint From, TPoint To, TColor Color, TPenStyle Style)
{
    peer_->Painter.setPen(PenOf(Color, Style));
    peer_->Painter.drawLine(Centre(From), Centre(To));
}

void TVectorPicture::Polyline(const TPoint *Points, std::size_t Count, TColor Color, TPenStyle Style)
{
    if (Count == 0) return;
    std::vector<QPointF> points;
    points.reserve(Count);
    for (std::size_t i = 0; i < Count; ++i)
        points.push_back(Centre(Points[i]));
    peer_->Painter.setPen(PenOf(Color, Style));
    peer_->Painter.setBrush(Qt::NoBrush);
    peer_->Painter.drawPolyline(points.data(), int(points.size()));
}

namespace {

// The box's figure through its pixels' centres: its last column and row are
// outside it, as on the canvas; corners in either order.
QRectF Inside(const TRect &Box)
{
    const int left = std::min(Box.Left, Box.Right), right = std::max(Box.Left, Box.Right);
    const int top = std::min(Box.Top, Box.Bottom), bottom = std::max(Box.Top, Box.Bottom);
    return QRectF(left + 0.5, top + 0.5, std::max(right - left - 1, 0), std::max(bottom - top - 1, 0));
}

} // namespace

void TVectorPicture::Ellipse(const TRect &Box, TColor Outline, TColor Fill, TPenStyle Style)
{
    peer_->Painter.setPen(PenOf(Outline, Style));
    peer_->Painter.setBrush(ToQColor(Fill));
    peer_->Painter.drawEllipse(Inside(Box));
}

void TVectorPicture::Rectangle(const TRect &Box, TColor Outline, TColor Fill, TPenStyle Style)
{
    peer_->Painter.setPen(PenOf(Outline, Style));
    peer_->Painter.setBrush(ToQColor(Fill));
    peer_->Painter.drawRect(Inside(Box));
}

void TVectorPicture::Text(TPoint TopLeft, const String &Text, int CellWidth, int CellHeight, int Baseline,
                          TColor Color, TColor Background)
{
    const QString text = ToQt(Text);
    peer_->Painter.fillRect(QRectF(TopLeft.X, TopLeft.Y, qreal(text.size()) * CellWidth, CellHeight),
                            ToQColor(Background));
    // A monospace font of about CellWidth's advance, so the text keeps its
    // pitch and stays one text in the picture.
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(int(CellWidth / 0.6 + 0.5));
    peer_->Painter.setFont(font);
    peer_->Painter.setPen(ToQColor(Color));
    peer_->Painter.drawText(QPointF(TopLeft.X, TopLeft.Y + Baseline), text);
}

void TVectorPicture::Overlay(const TOverlay &Over)
{
    PaintOverlay(peer_->Painter, Over, 1.0, 1.0, OverlayFont());
}

void TVectorPicture::Finish()
{
    if (!peer_->Painter.end()) throw Exception("Cannot write " + path_ + ": the picture did not end");
    if (peer_->Raster) {
        for (const auto &[key, value] : peer_->Texts)
            peer_->Raster->setText(ToQt(key), ToQt(value));
        QImageWriter writer(&peer_->File.Device(), "png");
        if (!writer.write(*peer_->Raster)) peer_->File.Fail(FromQt(writer.errorString()));
    }
    peer_->File.Commit();
}
