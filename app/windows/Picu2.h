#pragma once

#include <array>

#include "TBitBtn.h"
#include "TCheckBox.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"

// The plot settings dialog: its edits and check boxes are the view parameters.
class TForm3 : public TForm {
  public:
    TBitBtn *BitBtn1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TEdit *Edit1 = nullptr;
    TEdit *Edit2 = nullptr;
    TEdit *Edit3 = nullptr;
    TLabel *Label3 = nullptr;
    TEdit *Edit4 = nullptr;
    TLabel *Label5 = nullptr;
    TEdit *Edit5 = nullptr;
    TEdit *Edit6 = nullptr;
    TBitBtn *BitBtn2 = nullptr;
    TCheckBox *CheckBox1 = nullptr;
    TCheckBox *CheckBox2 = nullptr;

    void BitBtn1Click(TObject *Sender);
    void BitBtn2Click(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void CheckBox1Click(TObject *Sender);
    void CheckBox2Click(TObject *Sender);
    void FormActivate(TObject *Sender);
    void FormShow(TObject *Sender);

    explicit TForm3(TComponent *Owner);

    static constexpr const char *StoredLayoutName = "Picu2.form";
    static const char *StoredLayout();
};

extern TForm3 *Form3;

// The six texts as they were when the dialog was last activated; Cancel
// brings them back. Held by the unit, not by the form.
extern std::array<String, 6> SavedTexts;
