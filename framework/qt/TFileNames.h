#pragma once

#include <QString>
#include <QUrl>

#include "String.h"

class QFileDialog;

// File names are bytes, and Qt's strings cannot hold every byte string: a name that is not valid UTF-8
// (a Latin-1 or GBK name from an old archive) decodes with replacement characters, and the name so
// decoded no longer exists. These carry names between the two without losing such bytes.
class TFileNames {
  public:
    // The local path a file URL names, as bytes: a percent-encoded byte stays that byte.
    static String FromUrl(const QUrl &Url);
    // A file URL for a path, as a file manager writes it.
    static QUrl ToUrl(const String &Path);
    // The path as text to show; bytes that are not UTF-8 show as replacement characters.
    static QString Shown(const String &Path);

    // A file dialog's name field holds text. The bytes of a name put into it are kept with the dialog,
    // and a confirmed name that still reads as those bytes stands for them.
    static void Offer(QFileDialog *Dialog, const String &Path);
    static String Chosen(const QFileDialog *Dialog, const QString &Name);
};
