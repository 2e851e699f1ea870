#include "TSaveDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QTranslator>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "TApplication.h"
#include "TDialogWords.h"
#include "TFileDialogs.h"
#include "TFileNames.h"
#include "TForm.h"
#include "TWidgetPeer.h"

namespace {

// The name's type among Types, or -1.
int TypeOf(const QString &Name, const std::vector<TSaveDialog::TFileType> &Types)
{
    for (std::size_t i = 0; i < Types.size(); ++i)
        if (Name.endsWith(ToQt(Types[i].Extension), Qt::CaseInsensitive)) return int(i);
    return -1;
}

// The same for a name as bytes; the extensions are ASCII.
int TypeOf(const String &Name, const std::vector<TSaveDialog::TFileType> &Types)
{
    return TypeOf(QString::fromLatin1(Name.data(), qsizetype(Name.size())), Types);
}

} // namespace

void TSaveDialog::Execute(TForm *Parent, std::function<void(const String &Path)> Saved)
{
    Execute(Parent, [Saved](const String &Path, int, int) { Saved(Path); });
}

void TSaveDialog::Execute(TForm *Parent, std::function<void(const String &Path, int Type, int Choice)> Saved)
{
    // Qt's words are translated only while the dialog is open: the program's
    // other windows set their own texts.
    std::shared_ptr<QTranslator> words = TDialogWords::Install(Language);
    auto *dialog = new QFileDialog(Parent ? Parent->Peer()->Widget.data() : nullptr, ToQt(Title));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // Asked below in the program's words; Qt's own question is in English.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const auto label = [dialog](QFileDialog::DialogLabel Which, const String &Text) {
        if (!Text.empty()) dialog->setLabelText(Which, ToQt(Text));
    };
    label(QFileDialog::LookIn, LookInLabel);
    label(QFileDialog::FileName, FileNameLabel);
    label(QFileDialog::FileType, FileTypeLabel);
    label(QFileDialog::Accept, SaveButton);
    label(QFileDialog::Reject, CancelButton);
    QStringList filters;
    for (const TFileType &type : FileTypes)
        filters << ToQt(type.Name) + QStringLiteral(" (*") + ToQt(type.Extension) + QStringLiteral(")");
    dialog->setNameFilters(filters);
    const std::vector<TFileType> types = FileTypes;
    QComboBox *choice = nullptr;
    if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()); grid && !Choices.empty()) {
        choice = new QComboBox(dialog);
        choice->setObjectName(QStringLiteral("choice"));
        for (const String &text : Choices)
            choice->addItem(ToQt(text));
        choice->setCurrentIndex(std::clamp(Choice, 0, int(Choices.size()) - 1));
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(ToQt(ChoiceLabel), dialog), row, 0);
        grid->addWidget(choice, row, 1);
    }
    if (!FileName.empty()) {
        dialog->selectFile(TFileNames::Shown(FileName));
        TFileNames::Offer(dialog, FileName);
        if (const int type = TypeOf(FileName, types); type >= 0) dialog->selectNameFilter(filters[type]);
    }
    if (InitialType >= 0 && InitialType < int(filters.size())) dialog->selectNameFilter(filters[InitialType]);
    // Choosing another type changes the end of the name typed so far.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog, filters, types](const QString &Filter) {
                         auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                         const int chosen = int(filters.indexOf(Filter));
                         if (!name || chosen < 0) return;
                         QString text = name->text();
                         if (const int type = TypeOf(text, types); type >= 0)
                             text.chop(types[type].Extension.size());
                         if (!text.isEmpty()) name->setText(text + ToQt(types[chosen].Extension));
                     });
    const String question = ReplaceQuestion, title = Title;
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [dialog, filters, types, question, title, Saved, words, choice](int Result) {
                         std::erase(OpenFileDialogs(), QPointer<QFileDialog>(dialog));
                         struct TUntranslate {
                             std::shared_ptr<QTranslator> Words;
                             ~TUntranslate()
                             {
                                 if (Words) QCoreApplication::removeTranslator(Words.get());
                             }
                         } untranslate{words};
                         const QStringList files = dialog->selectedFiles();
                         if (Result != QDialog::Accepted || files.isEmpty()) return;
                         String name = TFileNames::Chosen(dialog, files.first());
                         const int chosen = int(filters.indexOf(dialog->selectedNameFilter()));
                         int type = TypeOf(name, types);
                         if (type < 0) {
                             if (chosen >= 0) name += types[chosen].Extension;
                             type = chosen;
                         } else if (chosen >= 0 && types[chosen].Extension == types[type].Extension) {
                             type = chosen;
                         }
                         std::error_code failed;
                         if (std::filesystem::exists(name, failed) && !question.empty()) {
                             String text = question;
                             if (const auto at = text.find("%s"); at != String::npos)
                                 text.replace(at, 2, FromQt(TFileNames::Shown(name)));
                             if (Application->MessageBox(text, title, MB_OKCANCEL) != IDOK) return;
                         }
                         Saved(name, type, choice ? choice->currentIndex() : 0);
                     });
    OpenFileDialogs().emplace_back(dialog);
    dialog->show();
}
