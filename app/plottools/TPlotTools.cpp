#include "TPlotTools.h"

namespace {

TPlotTools *g_tools = nullptr;

} // namespace

TPlotTools::TPlotTools()
{
    Overlay.AddLayer([this](TOverlay &Over) { Annotations.AddTo(Over); });
}

void TPlotTools::Install()
{
    if (!g_tools) g_tools = new TPlotTools;
}

TPlotTools *TPlotTools::Instance()
{
    return g_tools;
}
