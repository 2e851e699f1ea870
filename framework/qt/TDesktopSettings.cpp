#include "TDesktopSettings.h"

#include "TWidgetPeer.h"

TDesktopSettings::TDesktopSettings()
    : settings_(QSettings::UserScope, QStringLiteral("Tarnell"), QStringLiteral("Tarnell"))
{
}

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

std::unique_ptr<TSettings> TSettings::Desktop()
{
    return std::make_unique<TDesktopSettings>();
}
