#include "TFileNames.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QVariant>

#include <filesystem>
#include <system_error>

namespace {

constexpr const char *KeptNames = "tarnellNameBytes";

QByteArray Bytes(const String &Path)
{
    return QByteArray(Path.data(), static_cast<qsizetype>(Path.size()));
}

// Whether Qt's text for the path gives the same bytes back; only other names need the care below,
// so every name that does keeps exactly the way it always took.
bool RoundTrips(const String &Path)
{
    return QFile::encodeName(QFile::decodeName(Bytes(Path))) == Bytes(Path);
}

} // namespace

String TFileNames::FromUrl(const QUrl &Url)
{
    // A host makes it a network path, which only Qt knows how to spell.
    if (!Url.host().isEmpty()) return QFile::encodeName(Url.toLocalFile()).toStdString();
    return QByteArray::fromPercentEncoding(Url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

QUrl TFileNames::ToUrl(const String &Path)
{
    if (RoundTrips(Path)) return QUrl::fromLocalFile(Shown(Path));
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setPath(QString::fromLatin1(Bytes(Path).toPercentEncoding("/")), QUrl::TolerantMode);
    return url;
}

QString TFileNames::Shown(const String &Path)
{
    return QFile::decodeName(Bytes(Path));
}

void TFileNames::Offer(QFileDialog *Dialog, const String &Path)
{
    if (RoundTrips(Path)) return;
    // The dialog confirms full paths, so the bytes are kept as one.
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(Path, failed);
    const String full = failed ? Path : absolute.lexically_normal().string();
    QByteArrayList kept = Dialog->property(KeptNames).value<QByteArrayList>();
    kept.push_back(Bytes(full));
    Dialog->setProperty(KeptNames, QVariant::fromValue(kept));
}

String TFileNames::Chosen(const QFileDialog *Dialog, const QString &Name)
{
    const QString confirmed = QDir::cleanPath(Name);
    // The latest name put in first: a typed name over the one the dialog opened with.
    const QByteArrayList kept = Dialog->property(KeptNames).value<QByteArrayList>();
    for (auto bytes = kept.crbegin(); bytes != kept.crend(); ++bytes)
        if (QDir::cleanPath(QFile::decodeName(*bytes)) == confirmed) return bytes->toStdString();
    return QFile::encodeName(Name).toStdString();
}
