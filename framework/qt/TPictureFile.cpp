#include "TPictureFile.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include "Exception.h"
#include "TBitmap.h"
#include "TWidgetPeer.h"

TPictureFormat TPictureFile::FormatOf(const String &Path)
{
    const QString name = ToQt(Path);
    if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return pfPng;
    if (name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return pfSvg;
    if (name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return pfPdf;
    return pfUnknown;
}

void TPictureFile::WritePng(const String &Path, const TBitmap &Picture, const TPictureTexts &Texts)
{
    // Names are bytes; the decoding is the one Qt's file classes undo.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(Path)));
    const auto fail = [&](const QString &Why) {
        throw Exception("Cannot write " + Path + ": " + FromQt(Why));
    };
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    const QImage image(reinterpret_cast<const uchar *>(Picture.Bits()), Picture.Width(), Picture.Height(),
                       Picture.Width() * 4, QImage::Format_RGB32);
    QImageWriter writer(&file, "png");
    for (const auto &[key, value] : Texts)
        writer.setText(ToQt(key), ToQt(value));
    if (!writer.write(image))
        fail(file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString());
    if (!file.commit()) fail(file.errorString());
}
