#include "TOverlayPainter.h"

#include <QFontMetrics>

#include <algorithm>

#include "TWidgetPeer.h"

namespace {

QColor Colour(TColor C)
{
    return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

// A curve's sample: a short line through its marker, centred on Centre.
void PaintSample(QPainter &Painter, const TOverlay::TInsetLine &Line, QPointF Centre)
{
    const QColor colour = Colour(Line.Color);
    if (Line.Line) {
        QPen pen(colour, 1);
        if (Line.Style == psDot) pen.setDashPattern({2, 2});
        Painter.setPen(pen);
        Painter.drawLine(Centre - QPointF(11, 0), Centre + QPointF(11, 0));
    }
    if (!Line.Marker) return;
    // The canvas's markers: an inside in the inverse of white, the outline in the curve's colour.
    Painter.setPen(QPen(colour, 1));
    const QRectF box(Centre - QPointF(2.5, 2.5), QSizeF(5, 5));
    switch (Line.Shape) {
    case msEllipse:
        Painter.setBrush(Qt::black);
        Painter.drawEllipse(box);
        break;
    case msSquare:
        Painter.setBrush(Qt::black);
        Painter.drawRect(box);
        break;
    case msCross:
        Painter.drawLine(box.topLeft(), box.bottomRight());
        Painter.drawLine(box.bottomLeft(), box.topRight());
        break;
    }
    Painter.setBrush(Qt::NoBrush);
}

template <class TCorner>
void PaintInset(QPainter &Painter, const TOverlay::TInset &Inset, TCorner Corner, QPointF At,
                const QFont &Font)
{
    const QFontMetrics metrics(Font);
    const int lineHeight = metrics.height() + 3, sampleWidth = 28, pad = 5;
    int textWidth = Inset.More.empty() ? 0 : metrics.horizontalAdvance(ToQt(Inset.More));
    for (const TOverlay::TInsetLine &line : Inset.Lines)
        textWidth = std::max(textWidth, sampleWidth + metrics.horizontalAdvance(ToQt(line.Text)));
    const int count = int(Inset.Lines.size()) + (Inset.More.empty() ? 0 : 1);
    const QSizeF size(textWidth + 2 * pad, count * lineHeight + 2 * pad);
    const QRectF box(Corner(At, size, Inset.Horizontal, Inset.Vertical), size);
    Painter.fillRect(box, QColor(255, 255, 255, 235));
    Painter.setPen(QPen(QColor(160, 160, 160), 0));
    Painter.drawRect(box.adjusted(0, 0, -1, -1));
    Painter.setFont(Font);
    QPointF row = box.topLeft() + QPointF(pad, pad);
    for (const TOverlay::TInsetLine &line : Inset.Lines) {
        PaintSample(Painter, line, row + QPointF(sampleWidth / 2.0 - 2, lineHeight / 2.0));
        Painter.setPen(QColor(0x20, 0x20, 0x20));
        Painter.drawText(QRectF(row + QPointF(sampleWidth, 0), QSizeF(textWidth - sampleWidth, lineHeight)),
                         Qt::AlignLeft | Qt::AlignVCenter, ToQt(line.Text));
        row.ry() += lineHeight;
    }
    if (!Inset.More.empty()) {
        Painter.setPen(QColor(0x50, 0x50, 0x50));
        Painter.drawText(QRectF(row, QSizeF(textWidth, lineHeight)), Qt::AlignLeft | Qt::AlignVCenter,
                         ToQt(Inset.More));
    }
}

} // namespace

void PaintOverlay(QPainter &Painter, const TOverlay &Overlay, double ScaleX, double ScaleY, const QFont &Font)
{
    const auto at = [&](const TOverlay::TPoint &P) {
        return QPointF(P.X * ScaleX + P.DX, P.Y * ScaleY + P.DY);
    };
    const auto colour = [](TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); };
    Painter.save();
    // A vector picture's painter comes with the brush of its last marker.
    Painter.setBrush(Qt::NoBrush);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TOverlay::TLine &line : Overlay.Lines) {
        Painter.setPen(QPen(colour(line.Color), 0));
        Painter.drawLine(at(line.From), at(line.To));
    }
    const auto corner = [](QPointF Corner, QSizeF Size, TOverlay::TAlign Horizontal,
                           TOverlay::TAlign Vertical) {
        if (Horizontal == TOverlay::aMiddle) Corner.rx() -= Size.width() / 2.0;
        if (Horizontal == TOverlay::aEnd) Corner.rx() -= Size.width();
        if (Vertical == TOverlay::aMiddle) Corner.ry() -= Size.height() / 2.0;
        if (Vertical == TOverlay::aEnd) Corner.ry() -= Size.height();
        return Corner;
    };
    for (const TOverlay::TInset &inset : Overlay.Insets)
        PaintInset(Painter, inset, corner, at(inset.At), Font);
    for (const TOverlay::TText &text : Overlay.Texts) {
        QFont font = Font;
        if (text.Size > 0) font.setPixelSize(text.Size);
        Painter.setFont(font);
        const QFontMetrics sized(font);
        const QString label = ToQt(text.Text);
        QSizeF size(sized.horizontalAdvance(label) + 4, sized.height() + 2);
        // An upright text's box lies on its side: its width runs down the picture.
        const QSizeF shown = text.Upright ? size.transposed() : size;
        const QRectF box(corner(at(text.At), shown, text.Horizontal, text.Vertical), shown);
        if (text.Backed) Painter.fillRect(box, QColor(255, 255, 255, 220));
        Painter.setPen(colour(text.Color));
        if (text.Upright) {
            Painter.save();
            Painter.translate(box.bottomLeft());
            Painter.rotate(-90);
            Painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, label);
            Painter.restore();
        } else {
            Painter.drawText(box, Qt::AlignCenter, label);
        }
    }
    Painter.restore();
}

QFont OverlayFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}
