#include "TPlotTools.h"

namespace {

TPlotTools *g_tools = nullptr;

} // namespace

void TPlotTools::Install()
{
    if (!g_tools) g_tools = new TPlotTools;
}

TPlotTools *TPlotTools::Instance()
{
    return g_tools;
}
