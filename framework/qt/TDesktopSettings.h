#pragma once

#include <QSettings>

#include "TSettings.h"

// The settings file of the desktop's usual place, through Qt's settings
// (on Linux ~/.config/Tarnell/Tarnell.conf, or under $XDG_CONFIG_HOME).
class TDesktopSettings : public TSettings {
  public:
    TDesktopSettings();

    String Read(const String &Key, const String &Default) const override;
    void Write(const String &Key, const String &Value) override;

  private:
    QSettings settings_;
};
