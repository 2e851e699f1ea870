#pragma once

#include <QTranslator>

#include <memory>

#include "String.h"

// Qt's own words in a file dialog (its list's column titles, its tool tips
// and menu) in the program's language while the dialog is open: Qt's
// translation where the system has one, else the program's own for the
// words a file dialog shows where Qt's leaves them out. For the adapter's
// dialogs only.
class TDialogWords : public QTranslator {
  public:
    // Installed until the result is released; null for no language, or one
    // with no words here or in Qt.
    static std::shared_ptr<QTranslator> Install(const String &Language);

    QString translate(const char *Context, const char *Source, const char *Disambiguation = nullptr,
                      int N = -1) const override;
    bool isEmpty() const override { return false; }

  private:
    QTranslator qt_;   // Qt's translation, when the system has it
    bool own_ = false; // the program's table is in this language
};
