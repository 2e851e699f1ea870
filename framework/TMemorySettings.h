#pragma once

#include <map>

#include "TSettings.h"

// Settings that live only as long as the run.
class TMemorySettings : public TSettings {
  public:
    String Read(const String &Key, const String &Default) const override;
    void Write(const String &Key, const String &Value) override;

  private:
    std::map<String, String> values_;
};
