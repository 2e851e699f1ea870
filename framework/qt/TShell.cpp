#include "TShell.h"

#include <algorithm>
#include <cstring>

#include "TForm.h"
#include "TImageWidget.h"
#include "TWidgetPeer.h"

void DragAcceptFiles(TForm *Form, bool Accept)
{
    Form->Peer()->Widget->setAcceptDrops(Accept);
}

unsigned DragQueryFile(HDROP Drop, unsigned Index, char *Buffer, unsigned Size)
{
    if (!Drop) return 0;
    if (Index == 0xFFFFFFFFu) return static_cast<unsigned>(Drop->Paths.size());
    if (Index >= Drop->Paths.size() || !Buffer || Size == 0) return 0;
    const String &path = Drop->Paths[Index];
    const std::size_t length = std::min<std::size_t>(path.size(), Size - 1);
    std::memcpy(Buffer, path.data(), length);
    Buffer[length] = '\0';
    return static_cast<unsigned>(length);
}

void DragFinish(HDROP Drop)
{
    delete Drop;
}

void SetCapture(TForm *Form)
{
    TImageWidget *target = TImageWidget::Pressing;
    if (target && target->window() == Form->Peer()->Widget) target->TakeCapture(TImageWidget::PressingButton);
}

void ReleaseCapture()
{
    if (QWidget *grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}
