#include "TClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstring>

#include "TBitmap.h"
#include "TOverlay.h"
#include "TOverlayPainter.h"

void TClipboard::SetPicture(const TBitmap &Picture, const TOverlay *Over)
{
    const QImage view(reinterpret_cast<const uchar *>(Picture.Bits()), Picture.Width(), Picture.Height(),
                      Picture.Width() * 4, QImage::Format_RGB32);
    // The clipboard keeps its own copy; the canvas goes on changing.
    QImage copy = view.copy();
    if (Over && !Over->Empty()) {
        QPainter painter(&copy);
        PaintOverlay(painter, *Over, 1.0, 1.0, OverlayFont());
    }
    QGuiApplication::clipboard()->setImage(copy);
}

std::unique_ptr<TBitmap> TClipboard::Picture()
{
    const QImage image = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return nullptr;
    auto bitmap = std::make_unique<TBitmap>(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(bitmap->ScanLine(y), image.constScanLine(y), std::size_t(image.width()) * 4);
    return bitmap;
}
