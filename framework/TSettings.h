#pragma once

#include <memory>

#include "String.h"

// Small values the program keeps between runs, such as on/off choices.
// The application installs the desktop's store at start-up; a scripted run
// gets a store of its own, so it starts from the defaults and never touches
// the user's.
class TSettings {
  public:
    virtual ~TSettings() = default;

    virtual String Read(const String &Key, const String &Default) const = 0;
    virtual void Write(const String &Key, const String &Value) = 0;

    bool ReadBool(const String &Key, bool Default) const;
    void WriteBool(const String &Key, bool Value);

    // The store in use; null before the application is initialised.
    static TSettings *Current();
    // Makes Store the one in use; the caller keeps it alive meanwhile.
    static void Install(TSettings *Store);
    // The desktop's usual place for the program's settings, under the
    // user's configuration folder.
    static std::unique_ptr<TSettings> Desktop();
};
