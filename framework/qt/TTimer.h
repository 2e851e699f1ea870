#pragma once

#include <memory>

#include "Property.h"
#include "TComponent.h"
#include "TEvents.h"

class TTimerPeer;

// Calls OnTimer on the main thread every Interval milliseconds while it is
// enabled; errors that leave OnTimer are shown as any handler's are.
class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent *Owner = nullptr);
    ~TTimer() override;

    int GetInterval() const { return interval_; }
    void SetInterval(int Value);
    TProperty<TTimer, int, &TTimer::GetInterval, &TTimer::SetInterval> Interval{this};
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool Value);
    TProperty<TTimer, bool, &TTimer::GetEnabled, &TTimer::SetEnabled> Enabled{this};

    TNotifyEvent OnTimer;

    const char *KindName() const override { return "TTimer"; }

  private:
    void Update();

    int interval_ = 1000;
    bool enabled_ = false;
    std::unique_ptr<TTimerPeer> peer_;
};
