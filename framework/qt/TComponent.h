#pragma once

#include "String.h"
#include "TObject.h"

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent *AOwner = nullptr) : Owner(AOwner) {}
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    String Name;
    TComponent *const Owner;

    // Stored-layout loading: one property or event binding by name. Unknown
    // names throw, so a bad layout stops start-up with a clear message.
    virtual void SetStoredProperty(const String &Name, const String &Value);
    virtual void BindStoredEvent(const String &Event, const String &Handler);
    virtual const char *KindName() const = 0;
};
