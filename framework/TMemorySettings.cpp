#include "TMemorySettings.h"

String TMemorySettings::Read(const String &Key, const String &Default) const
{
    const auto it = values_.find(Key);
    return it == values_.end() ? Default : it->second;
}

void TMemorySettings::Write(const String &Key, const String &Value)
{
    values_[Key] = Value;
}
