#include "TFormWindow.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "TApplication.h"
#include "TFileNames.h"
#include "TForm.h"
#include "TShell.h"
#include "TWidgetPeer.h"

TFormWindow::TFormWindow(TForm *Form) : QWidget(nullptr), form_(Form) {}

void TFormWindow::closeEvent(QCloseEvent *Event)
{
    // The form decides: a secondary form hides, the main form ends the run.
    Event->ignore();
    Application->Deliver([this] { form_->Close(); });
}

void TFormWindow::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        Application->Deliver([this] { form_->Activated(); });
}

void TFormWindow::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    if (ClientFill) ClientFill->setGeometry(rect());
}

namespace {

// Local paths of the file URLs in a drop, in order; other URLs are ignored.
std::vector<String> DroppedPaths(const QMimeData *Data)
{
    std::vector<String> paths;
    if (!Data || !Data->hasUrls()) return paths;
    for (const QUrl &url : Data->urls())
        if (url.isLocalFile()) paths.push_back(TFileNames::FromUrl(url));
    return paths;
}

} // namespace

void TFormWindow::dragEnterEvent(QDragEnterEvent *Event)
{
    if (!DroppedPaths(Event->mimeData()).empty()) Event->acceptProposedAction();
}

void TFormWindow::dragMoveEvent(QDragMoveEvent *Event)
{
    if (!DroppedPaths(Event->mimeData()).empty()) Event->acceptProposedAction();
}

void TFormWindow::dropEvent(QDropEvent *Event)
{
    std::vector<String> paths = DroppedPaths(Event->mimeData());
    if (paths.empty()) return;
    Event->acceptProposedAction();
    auto *drop = new TDropFiles{std::move(paths)};
    TMessage message;
    message.Msg = WM_DROPFILES;
    message.WParam = reinterpret_cast<std::uintptr_t>(drop);
    Application->Deliver([this, &message] { form_->Dispatch(message); });
}
