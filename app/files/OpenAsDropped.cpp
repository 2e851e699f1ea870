#include "OpenAsDropped.h"

#include "TPlotModel.h"

void OpenAsDropped(const String &Path)
{
    TPlotModel::Instance().Windows().OpenAsDropped(Path);
}
