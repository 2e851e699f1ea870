#pragma once

#include <atomic>
#include <cstdint>

#include "SampleTable.h"
#include "TBitBtn.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TOpenDialog.h"

// The main window: the plot selection, the four buttons, the drop target, and
// the owner of the sample store.
class TForm1 : public TForm {
  public:
    TBitBtn *BitBtn1 = nullptr;
    TOpenDialog *OpenDialog1 = nullptr;
    TBitBtn *BitBtn2 = nullptr;
    TEdit *Edit2 = nullptr;
    TBitBtn *BitBtn4 = nullptr;
    TEdit *Edit3 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TEdit *Edit4 = nullptr;
    TEdit *Edit5 = nullptr;
    TBitBtn *BitBtn3 = nullptr;
    TMainMenu *MainMenu1 = nullptr;

    // The sample store: the counts always describe the table Samples points to.
    int RecordCount = 0;
    int ColumnCount = 0;
    int RowCount = 0;
    // Set by the drop handler, cleared by the worker after the load; shared
    // with worker threads.
    std::atomic<int> FileDropped{0};
    float ***Samples = nullptr;

    void FormCreate(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void BitBtn1Click(TObject *Sender);
    void BitBtn2Click(TObject *Sender);
    void BitBtn3Click(TObject *Sender);
    void BitBtn4Click(TObject *Sender);
    void Edit3Change(TObject *Sender);

    void Dispatch(TMessage &Message) override;
    virtual void WMDropFiles(TMessage &Message);

    // Store operations; all run on the main thread.
    void CreateEmptyStore();
    // Installs a built table with its counts and releases the one it replaces.
    void ReplaceStore(SampleTable &&Table);
    void ReleaseStore();
    // Tells stores apart, also one built where a released one was.
    std::uint64_t StoreGeneration() const { return storeGeneration_; }

    explicit TForm1(TComponent *Owner);
    ~TForm1() override;

    static constexpr const char *StoredLayoutName = "Picu.form";
    static const char *StoredLayout();

  private:
    SampleTable store_;
    std::uint64_t storeGeneration_ = 0;
    void SyncStoreFields();
};

extern TForm1 *Form1;
