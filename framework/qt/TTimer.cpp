#include "TTimer.h"

#include <QTimer>

#include "TApplication.h"

class TTimerPeer {
  public:
    QTimer Timer;
};

TTimer::TTimer(TComponent *Owner) : TComponent(Owner), peer_(std::make_unique<TTimerPeer>())
{
    QObject::connect(&peer_->Timer, &QTimer::timeout, &peer_->Timer, [this] {
        if (OnTimer) Application->Deliver([this] { OnTimer(this); });
    });
}

TTimer::~TTimer() = default;

void TTimer::SetInterval(int Value)
{
    interval_ = Value < 0 ? 0 : Value;
    Update();
}

void TTimer::SetEnabled(bool Value)
{
    enabled_ = Value;
    Update();
}

void TTimer::Update()
{
    peer_->Timer.setInterval(interval_);
    if (enabled_)
        peer_->Timer.start();
    else
        peer_->Timer.stop();
}
