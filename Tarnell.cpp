#include "Exception.h"
#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"
#include "TPlotTools.h"

int main()
{
    try {
        Application->Initialize();
        Application->Title = "Tarnell";
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        TPlotTools::Install();
        Application->Run();
    } catch (Exception &E) {
        Application->ShowException(&E);
    }
    return 0;
}
