#pragma once

// Root of everything that can be an event's sender.
class TObject {
  public:
    virtual ~TObject() = default;
};
