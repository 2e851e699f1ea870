#include "TPlotLogAxes.h"

#include <utility>

#include "TPlotFit.h"
#include "TPlotGeometry.h"
#include "TPlotModel.h"
#include "TPlotNavigation.h"
#include "TSettings.h"

namespace {

using G = TPlotGeometry;

constexpr const char *LogXSetting = "Plot/LogX", *LogYSetting = "Plot/LogY";

TPlotModel &Model()
{
    return TPlotModel::Instance();
}

} // namespace

TPlotLogAxes::TPlotLogAxes(TPlotNavigation &Navigation) : navigation_(Navigation)
{
    const TSettings *settings = TSettings::Current();
    Model().SetScales({settings->ReadBool(LogXSetting, false), settings->ReadBool(LogYSetting, false)});
}

bool TPlotLogAxes::LogX() const
{
    return Model().Scales().LogX;
}

bool TPlotLogAxes::LogY() const
{
    return Model().Scales().LogY;
}

void TPlotLogAxes::Toggle(bool X)
{
    TPlotModel &model = Model();
    TAxisScales scales = model.Scales();
    bool &log = X ? scales.LogX : scales.LogY;
    log = !log;
    const TPlotPass &pass = model.LastPass();
    const bool plotted = pass.Plotted;
    long double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (plotted) {
        x0 = G::X(pass.View, pass.Scales, G::Left), x1 = G::X(pass.View, pass.Scales, G::Right);
        y0 = G::ScaledY(pass.View, pass.Scales, G::Bottom), y1 = G::ScaledY(pass.View, pass.Scales, G::Top);
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        const bool fitX = scales.LogX && !(x0 > 0), fitY = scales.LogY && !(y0 > 0);
        long double f[4];
        if ((fitX || fitY) &&
            TPlotFit::Range(model.Selection(), model.Windows().Store(), scales, f[0], f[1], f[2], f[3])) {
            if (fitX) x0 = f[0], x1 = f[1];
            if (fitY) y0 = f[2], y1 = f[3];
        }
    }
    model.SetScales(scales);
    TSettings::Current()->WriteBool(X ? LogXSetting : LogYSetting, log);
    model.Windows().OverlayChanged();
    // With nothing to fit, the pass starts the log axis where it can.
    if (plotted && !navigation_.Show(x0, x1, y0, y1)) model.Plot();
}
