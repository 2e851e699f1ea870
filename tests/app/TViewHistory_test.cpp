// Stepping back and forward through the views plot passes showed.
#include <gtest/gtest.h>

#include "TViewHistory.h"

namespace {

TDialogView View(int Start)
{
    TDialogView view;
    view.Texts = {"1", "1", std::to_string(Start), "0", "0", "0"};
    return view;
}

String Start(const TDialogView *View)
{
    return View ? View->Texts[2] : String("none");
}

} // namespace

TEST(ViewHistory, StepsLikeABrowser)
{
    TViewHistory history;
    EXPECT_EQ(Start(history.Back()), "none") << "nothing shown yet";
    for (int i = 0; i < 4; ++i)
        history.Plotted(View(i));
    history.Plotted(View(3));
    EXPECT_EQ(history.StepsBack(), 3u) << "the same view again is no step";
    EXPECT_EQ(Start(history.Back()), "2");
    EXPECT_EQ(Start(history.Back()), "1");
    history.Plotted(View(1)); // the pass that shows the view stepped back to
    EXPECT_EQ(history.StepsForward(), 2u);
    EXPECT_EQ(Start(history.Forward()), "2");
    EXPECT_EQ(Start(history.Back()), "1");
    history.Plotted(View(9));
    EXPECT_EQ(history.StepsForward(), 0u) << "a new view drops the steps ahead";
    EXPECT_EQ(Start(history.Forward()), "none");
    EXPECT_EQ(Start(history.Back()), "1");
    EXPECT_EQ(Start(history.Back()), "0");
    EXPECT_EQ(Start(history.Back()), "none");
    TDialogView ticked = View(0);
    ticked.XEnd = true;
    history.Plotted(ticked);
    EXPECT_EQ(history.StepsBack(), 1u) << "a tick alone makes another view";
}

TEST(ViewHistory, KeepsTheLastHundredSteps)
{
    TViewHistory history;
    for (int i = 0; i < 250; ++i)
        history.Plotted(View(i));
    EXPECT_EQ(history.StepsBack(), TViewHistory::MaxSteps);
    const TDialogView *oldest = nullptr;
    while (const TDialogView *view = history.Back())
        oldest = view;
    EXPECT_EQ(Start(oldest), std::to_string(249 - int(TViewHistory::MaxSteps)));
}
