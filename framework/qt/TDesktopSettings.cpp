#include "TDesktopSettings.h"

#include <QStandardPaths>
#include <QStringList>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "TMemorySettings.h"
#include "TWidgetPeer.h"

TDesktopSettings::TDesktopSettings()
    : settings_(QSettings::UserScope, QStringLiteral("Tarnell"), QStringLiteral("Tarnell"))
{
}

TDesktopSettings::TDesktopSettings(const QString &File) : settings_(File, QSettings::IniFormat) {}

String TDesktopSettings::Read(const String &Key, const String &Default) const
{
    return FromQt(settings_.value(ToQt(Key), ToQt(Default)).toString());
}

void TDesktopSettings::Write(const String &Key, const String &Value)
{
    settings_.setValue(ToQt(Key), ToQt(Value));
    // Written at once: a run that ends abruptly keeps the choice.
    settings_.sync();
}

namespace {

// Whether Qt's settings may read and write File: a regular file, a link to
// one, or nothing at all under the name yet.
bool Usable(const QString &File)
{
    const QByteArray name = File.toLocal8Bit();
    struct stat status {};
    if (stat(name.constData(), &status) == 0) return S_ISREG(status.st_mode);
    return errno == ENOENT && lstat(name.constData(), &status) != 0;
}

} // namespace

std::unique_ptr<TSettings> TSettings::Desktop()
{
    // The files Qt's settings read for the program, the user's own first.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString own = home + QStringLiteral("/Tarnell/Tarnell.conf");
    if (!Usable(own)) {
        std::fprintf(stderr, "tarnell: %s is not a regular file; settings are kept for this run only\n",
                     qPrintable(own));
        return std::make_unique<TMemorySettings>();
    }
    QStringList others{home + QStringLiteral("/Tarnell.conf")};
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        if (folder != home)
            others << folder + QStringLiteral("/Tarnell/Tarnell.conf")
                   << folder + QStringLiteral("/Tarnell.conf");
    for (const QString &other : others)
        if (!Usable(other)) {
            std::fprintf(stderr, "tarnell: %s is not a regular file; it is left out of the settings\n",
                         qPrintable(other));
            return std::make_unique<TDesktopSettings>(own);
        }
    return std::make_unique<TDesktopSettings>();
}
