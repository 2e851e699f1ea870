#include "OpenAsDropped.h"

#include "Picu.h"
#include "Splitth.h"

void OpenAsDropped(const String &Path)
{
    Form1->OpenDialog1->FileName = Path;
    Form1->FileDropped = 1;
    new KestroTh(false);
}
