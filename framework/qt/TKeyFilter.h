#pragma once

#include <QObject>

#include "String.h"

class QKeyEvent;
class QWidget;

// Hands the keys pressed in a form's window to the form's key handlers
// before the focused control sees them. Installed once on the application.
class TKeyFilter : public QObject {
  public:
    using QObject::QObject;

    // The name of the key as the handlers see it; empty for a lone modifier.
    static String KeyText(const QKeyEvent *Event);
    // Where a key typed into the window goes first: its focused control,
    // or the window itself when none has the focus.
    static QWidget *KeyTarget(QWidget *Window);

  protected:
    bool eventFilter(QObject *Object, QEvent *Event) override;
};
