#include "TImageWidget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include "TApplication.h"
#include "TImage.h"
#include "TOverlayPainter.h"
#include "TShell.h"
#include "TWidgetPeer.h"

TImageWidget *TImageWidget::Pressing = nullptr;
Qt::MouseButton TImageWidget::PressingButton = Qt::NoButton;

TImageWidget::TImageWidget(TImage *Image, QWidget *Parent) : QWidget(Parent), image_(Image)
{
    // Moves are reported with or without a button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImageWidget::MarkDirty()
{
    if (dirty_) return;
    dirty_ = true;
    constexpr qint64 frame = 16;
    const qint64 since = sincePaint_.isValid() ? sincePaint_.elapsed() : frame;
    if (since >= frame)
        update();
    else
        QTimer::singleShot(int(frame - since), this, [this] { update(); });
}

void TImageWidget::paintEvent(QPaintEvent *)
{
    dirty_ = false;
    sincePaint_.start();
    image_->PictureShown();
    const TBitmap *bitmap = image_->Picture();
    if (!bitmap) return;
    // The bitmap's words are already in the display's pixel format.
    const QImage picture(reinterpret_cast<const uchar *>(bitmap->Bits()), bitmap->Width(), bitmap->Height(),
                         bitmap->Width() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    // Nearest neighbour: canvas pixels stay sharp when stretched or scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), picture);
    PaintOverlay(painter, *bitmap);
}

void TImageWidget::PaintOverlay(QPainter &Painter, const TBitmap &Bitmap)
{
    if (!image_->OnOverlay) return;
    TOverlay overlay;
    try {
        overlay = image_->OnOverlay();
    } catch (...) {
        // Painting cannot report anything; an overlay that fails shows nothing.
        return;
    }
    ::PaintOverlay(Painter, overlay, double(width()) / Bitmap.Width(), double(height()) / Bitmap.Height(),
                   font());
}

namespace {

TMouseButton ButtonOf(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

TShiftState ShiftOf(const QMouseEvent *Event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers keys = Event->modifiers();
    if (keys & Qt::ShiftModifier) shift |= ssShift;
    if (keys & Qt::AltModifier) shift |= ssAlt;
    if (keys & Qt::ControlModifier) shift |= ssCtrl;
    const Qt::MouseButtons buttons = Event->buttons();
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

} // namespace

void TImageWidget::mousePressEvent(QMouseEvent *Event)
{
    const QPoint p = Event->position().toPoint();
    Pressing = this;
    PressingButton = Event->button();
    Application->Deliver([&] {
        if (image_->OnMouseDown)
            image_->OnMouseDown(image_, ButtonOf(Event->button()), ShiftOf(Event), p.x(), p.y());
    });
    Pressing = nullptr;
}

void TImageWidget::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint p = Event->position().toPoint();
    Application->Deliver([&] {
        if (image_->OnMouseMove) image_->OnMouseMove(image_, ShiftOf(Event), p.x(), p.y());
    });
    if (image_->OnPointer) Application->Deliver([&] { image_->OnPointer(true, p.x(), p.y()); });
}

void TImageWidget::leaveEvent(QEvent *Event)
{
    QWidget::leaveEvent(Event);
    if (image_->OnPointer) Application->Deliver([&] { image_->OnPointer(false, 0, 0); });
}

void TImageWidget::wheelEvent(QWheelEvent *Event)
{
    // A step is 15 degrees (120 eighths); finer wheels add up to one.
    wheelEighths_ += Event->angleDelta().y();
    const int steps = wheelEighths_ / 120;
    wheelEighths_ -= steps * 120;
    Event->accept();
    if (steps == 0 || !image_->OnWheel) return;
    const QPoint p = Event->position().toPoint();
    Application->Deliver([&] { image_->OnWheel(p.x(), p.y(), steps); });
}

void TImageWidget::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint p = Event->position().toPoint();
    // The capture ends with the release of the button that took it.
    if (Event->button() == captureButton_) {
        captureButton_ = Qt::NoButton;
        releaseMouse();
    }
    Application->Deliver([&] {
        if (image_->OnMouseUp)
            image_->OnMouseUp(image_, ButtonOf(Event->button()), ShiftOf(Event), p.x(), p.y());
    });
}

void TImageWidget::TakeCapture(Qt::MouseButton Button)
{
    captureButton_ = Button;
    grabMouse();
}
