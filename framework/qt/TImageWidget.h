#pragma once

#include <QElapsedTimer>
#include <QWidget>

class TImage;
class TBitmap;

// Shows an image's bitmap stretched to the widget, nearest-neighbour, and
// reports the mouse in widget pixels.
class TImageWidget : public QWidget {
  public:
    TImageWidget(TImage *Image, QWidget *Parent);

    // Painting on the canvas marks the widget; it is repainted at the next
    // message processing, at most once per display frame, so a pass of many
    // small curves is not bound by repainting.
    void MarkDirty();

    // Takes the mouse until Button is released.
    void TakeCapture(Qt::MouseButton Button);
    // The widget whose press is being handled, for SetCapture.
    static TImageWidget *Pressing;
    static Qt::MouseButton PressingButton;

  protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;

  private:
    TImage *image_;
    bool dirty_ = false;
    QElapsedTimer sincePaint_;
    Qt::MouseButton captureButton_ = Qt::NoButton;
    int wheelEighths_ = 0; // turned so far and not yet a whole step
    void PaintOverlay(QPainter &Painter, const TBitmap &Bitmap);
};
