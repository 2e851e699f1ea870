#include "Splitth.h"

#include "NumberText.h"
#include "Picu.h"
#include "TLoadReport.h"
#include "TReportedLoad.h"

KestroTh::KestroTh(bool CreateSuspended) : TThread(CreateSuspended) {}

KestroTh::~KestroTh() = default;

namespace {

// However a load ends, the buttons come back; on the dropped-file path the
// flag is cleared first.
class TLoadEnd {
  public:
    explicit TLoadEnd(bool Dropped) : dropped_(Dropped) {}
    TLoadEnd(const TLoadEnd &) = delete;
    TLoadEnd &operator=(const TLoadEnd &) = delete;
    ~TLoadEnd()
    {
        if (dropped_) Form1->FileDropped = 0;
        Form1->BitBtn1->Enabled = true;
        Form1->BitBtn2->Enabled = true;
    }

  private:
    bool dropped_;
};

} // namespace

void KestroTh::Execute()
{
    if (Form1->FileDropped == 1) {
        const TLoadEnd end(true);
        Form1->BitBtn1->Enabled = false;
        Form1->BitBtn2->Enabled = false;
        Synchronize(&KestroTh::LoadDataFile);
        return;
    }
    const TLoadEnd end(false);
    if (!Form1->OpenDialog1->Execute()) return;
    if (String(Form1->OpenDialog1->FileName).empty()) return;
    Form1->BitBtn1->Enabled = false;
    Form1->BitBtn2->Enabled = false;
    Synchronize(&KestroTh::LoadDataFile);
}

void KestroTh::LoadDataFile()
{
    LoadCurrentDataFile();
}

void LoadCurrentDataFile()
{
    const String path = Form1->OpenDialog1->FileName;
    SampleTable table;
    TLoadReport report(path);
    // A file that cannot be read, or a load cancelled, leaves the store and the caption as they were.
    if (!TReportedLoad::Load(path, Form1->RowCount, Form1->ColumnCount, table, &report)) return;
    Form1->Caption = IntToStr(table.RecordCount) + "--" + IntToStr(table.ColumnCount - 1) + "--" + path;
    Form1->ReplaceStore(std::move(table));
}
