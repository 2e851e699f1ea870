#include "TOverlayPainter.h"

#include <QFontMetrics>

#include "TWidgetPeer.h"

void PaintOverlay(QPainter &Painter, const TOverlay &Overlay, double ScaleX, double ScaleY, const QFont &Font)
{
    const auto at = [&](const TOverlay::TPoint &P) {
        return QPointF(P.X * ScaleX + P.DX, P.Y * ScaleY + P.DY);
    };
    const auto colour = [](TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); };
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, false);
    for (const TOverlay::TLine &line : Overlay.Lines) {
        Painter.setPen(QPen(colour(line.Color), 0));
        Painter.drawLine(at(line.From), at(line.To));
    }
    Painter.setFont(Font);
    const QFontMetrics metrics(Font);
    for (const TOverlay::TText &text : Overlay.Texts) {
        const QString label = ToQt(text.Text);
        const QSize size(metrics.horizontalAdvance(label) + 4, metrics.height() + 2);
        QPointF corner = at(text.At);
        if (text.Horizontal == TOverlay::aMiddle) corner.rx() -= size.width() / 2.0;
        if (text.Horizontal == TOverlay::aEnd) corner.rx() -= size.width();
        if (text.Vertical == TOverlay::aMiddle) corner.ry() -= size.height() / 2.0;
        if (text.Vertical == TOverlay::aEnd) corner.ry() -= size.height();
        const QRectF box(corner, size);
        if (text.Backed) Painter.fillRect(box, QColor(255, 255, 255, 220));
        Painter.setPen(colour(text.Color));
        Painter.drawText(box, Qt::AlignCenter, label);
    }
    Painter.restore();
}

QFont OverlayFont()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}
