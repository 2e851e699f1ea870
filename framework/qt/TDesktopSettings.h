#pragma once

#include <QSettings>
#include <QString>

#include "TSettings.h"

// The settings file of the desktop's usual place, through Qt's settings
// (on Linux ~/.config/Tarnell/Tarnell.conf, or under $XDG_CONFIG_HOME), with
// the system's defaults beside it. Settings are read and written only where
// a regular file is (or a link to one, written through the link) or none is
// yet: a pipe would hold the start, and writing would replace a device or
// what else stands there. Such a settings file is left alone, with a line on
// standard error, and the choices are kept for the run only (TSettings::Desktop).
class TDesktopSettings : public TSettings {
  public:
    TDesktopSettings();
    // That file only, without the system's defaults.
    explicit TDesktopSettings(const QString &File);

    String Read(const String &Key, const String &Default) const override;
    void Write(const String &Key, const String &Value) override;

  private:
    QSettings settings_;
};
