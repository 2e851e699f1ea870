#include "TViewHistory.h"

void TViewHistory::Plotted(const TDialogView &View)
{
    if (!views_.empty() && views_[at_] == View) return;
    if (!views_.empty()) views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(at_) + 1, views_.end());
    views_.push_back(View);
    if (views_.size() > MaxSteps + 1) views_.erase(views_.begin());
    at_ = views_.size() - 1;
}

const TDialogView *TViewHistory::Back()
{
    if (at_ == 0) return nullptr;
    return &views_[--at_];
}

const TDialogView *TViewHistory::Forward()
{
    if (views_.empty() || at_ + 1 >= views_.size()) return nullptr;
    return &views_[++at_];
}
