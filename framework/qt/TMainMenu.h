#pragma once

#include "TComponent.h"

// A menu bar without items shows nothing; it exists so the layout can name it.
class TMainMenu : public TComponent {
  public:
    using TComponent::TComponent;
    const char *KindName() const override { return "TMainMenu"; }
};
