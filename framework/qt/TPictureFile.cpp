#include "TPictureFile.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <sys/stat.h>

#include <cstring>

#include "Exception.h"
#include "TBitmap.h"
#include "TFileBeside.h"
#include "TOverlayPainter.h"
#include "TWidgetPeer.h"

TPictureFormat TPictureFile::FormatOf(const String &Path)
{
    const QString name = ToQt(Path);
    if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return pfPng;
    if (name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return pfSvg;
    if (name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return pfPdf;
    return pfUnknown;
}

void TPictureFile::WritePng(const String &Path, const TBitmap &Picture, const TPictureTexts &Texts,
                            const TOverlay *Over)
{
    TFileBeside file(Path);
    QImage image(reinterpret_cast<const uchar *>(Picture.Bits()), Picture.Width(), Picture.Height(),
                 Picture.Width() * 4, QImage::Format_RGB32);
    if (Over && !Over->Empty()) {
        image = image.copy();
        QPainter painter(&image);
        PaintOverlay(painter, *Over, 1.0, 1.0, OverlayFont());
    }
    // The image's own texts keep their blanks; the writer's would be simplified.
    for (const auto &[key, value] : Texts)
        image.setText(ToQt(key), ToQt(value));
    QImageWriter writer(&file.Device(), "png");
    if (!writer.write(image)) file.Fail(FromQt(writer.errorString()));
    file.Commit();
}

namespace {

QString FileName(const String &Path)
{
    return QFile::decodeName(QByteArray::fromStdString(Path));
}

// Only a regular file is read: a pipe would hold the reader for ever.
bool Regular(const String &Path)
{
    struct stat status {};
    return Path.find('\0') == String::npos && stat(Path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::unique_ptr<TBitmap> TPictureFile::Read(const String &Path, int Width, int Height)
{
    if (!Regular(Path)) return nullptr;
    QImage image;
    switch (FormatOf(Path)) {
    case pfPng:
        image.load(FileName(Path), "png");
        break;
    case pfSvg: {
        QSvgRenderer renderer(FileName(Path));
        if (!renderer.isValid()) return nullptr;
        image = QImage(Width, Height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, Width, Height));
        break;
    }
    case pfPdf: {
        QImageReader reader(FileName(Path), "pdf");
        reader.setScaledSize(QSize(Width, Height));
        reader.setBackgroundColor(Qt::white);
        image = reader.read();
        break;
    }
    case pfUnknown:
        return nullptr;
    }
    if (image.isNull()) return nullptr;
    // Transparent parts show the white they are drawn on.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, image);
    auto bitmap = std::make_unique<TBitmap>(opaque.width(), opaque.height());
    for (int y = 0; y < opaque.height(); ++y)
        std::memcpy(bitmap->ScanLine(y), opaque.constScanLine(y), std::size_t(opaque.width()) * 4);
    return bitmap;
}

TPictureTexts TPictureFile::Texts(const String &Path)
{
    TPictureTexts texts;
    if (!Regular(Path)) return texts;
    // The image's own texts, as written; the reader's are simplified.
    const QImage image(FileName(Path), "png");
    for (const QString &key : image.textKeys())
        texts.emplace_back(FromQt(key), FromQt(image.text(key)));
    return texts;
}
