#include "TSettings.h"

namespace {

TSettings *g_current = nullptr;

} // namespace

bool TSettings::ReadBool(const String &Key, bool Default) const
{
    const String value = Read(Key, Default ? "true" : "false");
    if (value == "true") return true;
    if (value == "false") return false;
    // A value edited by hand into something else keeps the default.
    return Default;
}

void TSettings::WriteBool(const String &Key, bool Value)
{
    Write(Key, Value ? "true" : "false");
}

TSettings *TSettings::Current()
{
    return g_current;
}

void TSettings::Install(TSettings *Store)
{
    g_current = Store;
}
