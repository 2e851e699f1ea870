#include "TUserInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>

#include <chrono>
#include <thread>

#include "TApplication.h"
#include "TCheckBox.h"
#include "TEdit.h"
#include "TFileDialogs.h"
#include "TFileNames.h"
#include "TForm.h"
#include "TKeyFilter.h"
#include "TListBox.h"
#include "TThread.h"
#include "TWidgetPeer.h"

namespace {

// What a user can reach: shown, enabled, in an enabled window that no
// window modal for the whole program shuts out.
bool Reachable(const QWidget *Widget)
{
    const QWidget *modal = QApplication::activeModalWidget();
    const bool shutOut =
        modal && modal->windowModality() == Qt::ApplicationModal && Widget && Widget->window() != modal;
    return Widget && Widget->isVisible() && Widget->isEnabled() && !shutOut;
}

bool Reachable(const TControl *Control)
{
    return Reachable(Control->Peer()->Widget.data());
}

// A user's action on a window first makes it the active one.
void Focus(TForm *Form)
{
    if (Application->ActiveForm() != Form) TUserInput::Activate(Form);
}

bool g_buttonHeld = false;

} // namespace

bool TUserInput::Activate(TForm *Form)
{
    QWidget *window = Form->Peer()->Widget;
    if (!Reachable(window)) return false;
    window->raise();
    window->activateWindow();
    Application->Deliver([Form] { Form->Activated(); });
    return true;
}

bool TUserInput::Click(TControl *Control)
{
    auto *button = qobject_cast<QAbstractButton *>(Control->Peer()->Widget.data());
    if (!button || !Reachable(Control)) return false;
    Focus(Control->ParentForm());
    if (Reachable(Control)) button->click();
    return true;
}

bool TUserInput::Toggle(TCheckBox *Box)
{
    return Click(Box);
}

bool TUserInput::PickLine(TListBox *List, int Index)
{
    auto *view = qobject_cast<QListView *>(List->Peer()->Widget.data());
    if (!view || !view->model() || !Reachable(List) || Index < 0 || Index >= List->Count()) return false;
    Focus(List->ParentForm());
    const QModelIndex line = view->model()->index(Index, 0);
    view->scrollTo(line);
    // As a click on the line in sight does: the view tells of it.
    if (Reachable(List)) emit view->clicked(line);
    return true;
}

bool TUserInput::Type(TEdit *Edit, const String &Text)
{
    auto *line = qobject_cast<QLineEdit *>(Edit->Peer()->Widget.data());
    if (!line || !Reachable(Edit)) return false;
    Focus(Edit->ParentForm());
    line->setFocus(Qt::OtherFocusReason);
    line->selectAll();
    line->insert(ToQt(Text));
    return true;
}

bool TUserInput::CloseButton(TForm *Form)
{
    QWidget *window = Form->Peer()->Widget;
    if (!Reachable(window) || !Form->HasCloseButton()) return false;
    window->close();
    return true;
}

bool TUserInput::Drop(TForm *Form, const std::vector<String> &Paths)
{
    QWidget *window = Form->Peer()->Widget;
    if (!Reachable(window) || !window->acceptDrops()) return false;
    QMimeData data;
    QList<QUrl> urls;
    for (const String &path : Paths) {
        // A path that already is a URL is passed as it stands.
        urls.push_back(path.find("://") != String::npos ? QUrl(ToQt(path)) : TFileNames::ToUrl(path));
    }
    data.setUrls(urls);
    const QPointF at(window->width() / 2.0, window->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) return true;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return true;
}

namespace {

// The widget under a control's client point Local, which becomes that
// widget's own: a scrolling control takes the pointer in its viewport, where
// a user's lands.
QWidget *PointerTarget(TControl *Control, QPointF &Local)
{
    QWidget *widget = Control->Peer()->Widget;
    auto *area = qobject_cast<QAbstractScrollArea *>(widget);
    if (!area) return widget;
    Local = area->viewport()->mapFrom(widget, Local);
    return area->viewport();
}

} // namespace

bool TUserInput::Mouse(TControl *Control, TMouseAction Action, int X, int Y)
{
    if (!Reachable(Control)) return false;
    if (Action == maPress) Focus(Control->ParentForm());
    QPointF local(X, Y);
    QWidget *widget = PointerTarget(Control, local);
    const QPointF global = widget->mapToGlobal(local);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    if (Action == maPress) {
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
        g_buttonHeld = true;
    } else if (Action == maRelease) {
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        g_buttonHeld = false;
    }
    const Qt::MouseButtons held = g_buttonHeld && Action != maHover ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
    return true;
}

namespace {

QKeySequence KeySequence(const String &Keys)
{
    return QKeySequence::fromString(ToQt(Keys), QKeySequence::PortableText);
}

} // namespace

bool TUserInput::KeysValid(const String &Keys)
{
    const QKeySequence sequence = KeySequence(Keys);
    if (sequence.isEmpty()) return false;
    for (int i = 0; i < sequence.count(); ++i)
        if (sequence[i].key() == Qt::Key_unknown) return false;
    return true;
}

bool TUserInput::Key(TForm *Form, const String &Keys)
{
    QWidget *window = Form->Peer()->Widget;
    if (!Reachable(window)) return false;
    Focus(Form);
    const QKeySequence sequence = KeySequence(Keys);
    for (int i = 0; i < sequence.count(); ++i) {
        // The target is looked up for each key: a handler may move the focus.
        if (!Reachable(window)) break;
        const QKeyCombination combination = sequence[i];
        const int key = combination.key();
        const QString text =
            key >= Qt::Key_Space && key < 0x7F &&
                    !(combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier))
                ? QString(QChar(key)).toLower()
                : QString();
        QKeyEvent press(QEvent::KeyPress, key, combination.keyboardModifiers(), text);
        QCoreApplication::sendEvent(TKeyFilter::KeyTarget(window), &press);
        QKeyEvent release(QEvent::KeyRelease, key, combination.keyboardModifiers(), text);
        QCoreApplication::sendEvent(TKeyFilter::KeyTarget(window), &release);
    }
    return true;
}

bool TUserInput::Wheel(TControl *Control, int X, int Y, int Steps)
{
    if (!Reachable(Control)) return false;
    QPointF local(X, Y);
    QWidget *widget = PointerTarget(Control, local);
    QWheelEvent event(local, widget->mapToGlobal(local), QPoint(), QPoint(0, Steps * 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
    return true;
}

int TUserInput::OpenDialogs()
{
    auto &dialogs = OpenFileDialogs();
    std::erase_if(dialogs, [](const QPointer<QFileDialog> &d) { return d.isNull() || !d->isVisible(); });
    return static_cast<int>(dialogs.size());
}

bool TUserInput::AnswerDialog(const String *Path)
{
    if (OpenDialogs() == 0) return false;
    QFileDialog *dialog = OpenFileDialogs().front();
    if (Path) {
        // As a user types a name: the name field wins over whatever file the
        // dialog's list has selected.
        for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
            if (view->selectionModel()) view->selectionModel()->clearSelection();
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(TFileNames::Shown(*Path));
        else
            dialog->selectFile(TFileNames::Shown(*Path));
        TFileNames::Offer(dialog, *Path);
        static_cast<QDialog *>(dialog)->accept();
    } else {
        dialog->reject();
    }
    return true;
}

bool TUserInput::ChooseInDialog(const String &Text)
{
    if (OpenDialogs() == 0) return false;
    auto *choice = OpenFileDialogs().front()->findChild<QComboBox *>(QStringLiteral("choice"));
    const int index = choice ? choice->findText(ToQt(Text)) : -1;
    if (index < 0) return false;
    choice->setCurrentIndex(index);
    return true;
}

bool TUserInput::ChooseDialogType(int Index)
{
    if (OpenDialogs() == 0) return false;
    QFileDialog *dialog = OpenFileDialogs().front();
    const QStringList filters = dialog->nameFilters();
    if (Index < 0 || Index >= filters.size()) return false;
    // As a pick in the list does: the dialog hears of it.
    dialog->selectNameFilter(filters[Index]);
    emit dialog->filterSelected(filters[Index]);
    return true;
}

bool TUserInput::Idle()
{
    return Application->PendingPosts() == 0 && TThread::Unsettled() == 0;
}

void TUserInput::WaitIdle()
{
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (Idle()) {
            // Handling one round can queue another; settle twice in a row.
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (Idle()) return;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}

void TUserInput::Pump(int Milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}
