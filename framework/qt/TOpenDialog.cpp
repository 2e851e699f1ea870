#include "TOpenDialog.h"

#include <QFileDialog>

#include <memory>

#include "TApplication.h"
#include "TDialogWords.h"
#include "TFileDialogs.h"
#include "TFileNames.h"
#include "TForm.h"
#include "TThread.h"
#include "TWaitingRoom.h"
#include "TWidgetPeer.h"

std::vector<QPointer<QFileDialog>> &OpenFileDialogs()
{
    static std::vector<QPointer<QFileDialog>> dialogs;
    return dialogs;
}

String TOpenDialog::GetFileName() const
{
    std::lock_guard lock(mutex_);
    return fileName_;
}

void TOpenDialog::SetFileName(String Value)
{
    std::lock_guard lock(mutex_);
    fileName_ = std::move(Value);
}

bool TOpenDialog::Execute()
{
    struct TAnswer {
        bool done = false;
        bool accepted = false;
    };
    auto answer = std::make_shared<TAnswer>();
    TThread *waiting = TThread::Current();
    auto open = [this, answer, waiting] {
        TForm *main = Application->MainForm();
        // A child of the main window stays above it, yet does not block it.
        std::shared_ptr<QTranslator> words = TDialogWords::Install(Language);
        auto *dialog = new QFileDialog(main ? main->Peer()->Widget.data() : nullptr);
        if (!Title.empty()) dialog->setWindowTitle(QString::fromStdString(Title));
        const auto label = [dialog](QFileDialog::DialogLabel Which, const String &Text) {
            if (!Text.empty()) dialog->setLabelText(Which, QString::fromStdString(Text));
        };
        label(QFileDialog::LookIn, LookInLabel);
        label(QFileDialog::FileName, FileNameLabel);
        label(QFileDialog::FileType, FileTypeLabel);
        label(QFileDialog::Accept, OpenButton);
        label(QFileDialog::Reject, CancelButton);
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setWindowModality(Qt::NonModal);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (const String current = GetFileName(); !current.empty()) {
            dialog->selectFile(TFileNames::Shown(current));
            TFileNames::Offer(dialog, current);
        }
        OpenFileDialogs().emplace_back(dialog);
        QObject::connect(dialog, &QFileDialog::finished, dialog,
                         [this, answer, dialog, waiting, words](int result) mutable {
                             std::erase(OpenFileDialogs(), QPointer<QFileDialog>(dialog));
                             words.reset();
                             const QStringList files = dialog->selectedFiles();
                             const bool accepted = result == QDialog::Accepted && !files.isEmpty();
                             if (accepted) SetFileName(TFileNames::Chosen(dialog, files.first()));
                             // The waiting thread counts as busy again from the answer on, so
                             // nobody takes the program for idle before its load is queued.
                             TWaitingRoom::Notify([&] {
                                 answer->done = true;
                                 answer->accepted = accepted;
                                 if (waiting) waiting->SetWaitingOnUser(false);
                             });
                         });
        dialog->show();
        if (waiting) waiting->SetWaitingOnUser(true);
    };
    if (Application->InMainThread()) {
        open();
        while (!answer->done && !Application->Terminated())
            Application->ProcessMessages();
        return answer->accepted;
    }
    Application->Post(open);
    TWaitingRoom::Wait([&] { return answer->done; });
    return answer->accepted;
}
