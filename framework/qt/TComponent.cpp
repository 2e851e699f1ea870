#include "TComponent.h"

#include "Exception.h"

void TComponent::SetStoredProperty(const String &PropName, const String &)
{
    throw Exception("unknown property " + PropName + " of " + Name + " (" + KindName() + ")");
}

void TComponent::BindStoredEvent(const String &Event, const String &)
{
    throw Exception("unknown event " + Event + " of " + Name + " (" + KindName() + ")");
}
