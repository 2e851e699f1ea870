#include "TPlotExport.h"

#include "Exception.h"
#include "Picimage.h"
#include "Picu.h"
#include "TPictureFile.h"

void ExportPlot(const String &Path)
{
    const TBitmap *picture = Form2->Image1->Picture();
    if (!picture) throw Exception("Nothing has been plotted to write to " + Path);
    const TPictureTexts texts{
        {"Title", Form2->Caption}, {"File", Form1->OpenDialog1->FileName}, {"Software", "Tarnell"}};
    switch (TPictureFile::FormatOf(Path)) {
    case pfPng:
        TPictureFile::WritePng(Path, *picture, texts);
        return;
    default:
        throw Exception("Cannot write " + Path + ": not a .png, .svg or .pdf name");
    }
}
