#include "Picu2.h"

#include "FloatRules.h"
#include "NumberText.h"
#include "Picu.h"

extern const char Picu2StoredLayout[];

TForm3 *Form3 = nullptr;
std::array<String, 6> SavedTexts;

TForm3::TForm3(TComponent *Owner) : TForm(Owner)
{
    Publish("BitBtn1", BitBtn1);
    Publish("Label1", Label1);
    Publish("Label2", Label2);
    Publish("Edit1", Edit1);
    Publish("Edit2", Edit2);
    Publish("Edit3", Edit3);
    Publish("Label3", Label3);
    Publish("Edit4", Edit4);
    Publish("Label5", Label5);
    Publish("Edit5", Edit5);
    Publish("Edit6", Edit6);
    Publish("BitBtn2", BitBtn2);
    Publish("CheckBox1", CheckBox1);
    Publish("CheckBox2", CheckBox2);
    Publish("BitBtn1Click", &TForm3::BitBtn1Click);
    Publish("BitBtn2Click", &TForm3::BitBtn2Click);
    Publish("FormClose", &TForm3::FormClose);
    Publish("CheckBox1Click", &TForm3::CheckBox1Click);
    Publish("CheckBox2Click", &TForm3::CheckBox2Click);
    Publish("FormActivate", &TForm3::FormActivate);
    Publish("FormShow", &TForm3::FormShow);
}

const char *TForm3::StoredLayout()
{
    return Picu2StoredLayout;
}

void TForm3::FormShow(TObject *)
{
    Form1->Enabled = false;
    Left = Form1->Left;
    Top = Form1->Top + Form1->GetHeight();
}

void TForm3::FormActivate(TObject *)
{
    SavedTexts = {Edit1->Text, Edit2->Text, Edit3->Text, Edit4->Text, Edit5->Text, Edit6->Text};
}

void TForm3::CheckBox1Click(TObject *)
{
    Edit4->Enabled = CheckBox1->Checked;
    Edit1->Enabled = !Edit4->Enabled;
}

void TForm3::CheckBox2Click(TObject *)
{
    Edit6->Enabled = CheckBox2->Checked;
    Edit2->Enabled = !Edit6->Enabled;
}

void TForm3::BitBtn1Click(TObject *)
{
    Close();
    // Only makes sure that every text a reader will use is a number.
    float ends[4];
    TEdit *const edits[4] = {Edit3, Edit4, Edit5, Edit6};
    for (int i = 0; i < 4; ++i) {
        if (String(edits[i]->Text).empty()) edits[i]->Text = "0";
        ends[i] = StoreSingle(StrToFloat(edits[i]->Text));
    }
    if (!(CheckBox1->Checked && ends[1] > ends[0])) StoreSingle(StrToFloat(Edit1->Text));
    if (!(CheckBox2->Checked && ends[3] > ends[2])) StoreSingle(StrToFloat(Edit2->Text));
}

void TForm3::BitBtn2Click(TObject *)
{
    Close();
    TEdit *const edits[6] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6};
    for (int i = 0; i < 6; ++i)
        edits[i]->Text = SavedTexts[i];
}

void TForm3::FormClose(TObject *, TCloseAction &)
{
    Form1->Enabled = true;
    Form1->Show();
}
