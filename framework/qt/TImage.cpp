#include "TImage.h"

#include <QFileDialog>
#include <QImage>
#include <QShortcut>

#include "Exception.h"
#include "TApplication.h"
#include "TForm.h"
#include "TFormWindow.h"
#include "TImageWidget.h"
#include "TStoredProperties.h"
#include "TWidgetPeer.h"

TImage::~TImage() = default;

void TImage::CreatePeer(TForm *Form)
{
    QWidget *window = Form->Peer()->Widget;
    auto *widget = new TImageWidget(this, window);
    AttachPeer(Form, std::make_unique<TWidgetPeer>(widget, false));
    // Ctrl+S keeps a copy of the picture; nothing else of the window changes.
    auto *save = new QShortcut(QKeySequence::Save, window);
    QObject::connect(save, &QShortcut::activated, window, [this, window] {
        if (!bitmap_) return;
        QString path =
            QFileDialog::getSaveFileName(window, QStringLiteral("Save picture"), QStringLiteral("plot.png"),
                                         QStringLiteral("PNG images (*.png)"));
        if (path.isEmpty()) return;
        if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
        if (!SaveToFile(FromQt(path))) {
            const Exception failure("Cannot write " + FromQt(path));
            Application->ShowException(&failure);
        }
    });
}

TCanvas *TImage::GetCanvas()
{
    if (!canvas_) {
        bitmap_ = std::make_unique<TBitmap>(std::max(GetWidth(), 1), std::max(GetHeight(), 1));
        canvas_ = std::make_unique<TCanvas>(*bitmap_);
        auto *widget = static_cast<TImageWidget *>(Peer()->Widget.data());
        canvas_->OnChange = [widget] { widget->MarkDirty(); };
        widget->MarkDirty();
    }
    return canvas_.get();
}

void TImage::SetStoredProperty(const String &PropName, const String &Value)
{
    using P = TStoredProperties<TImage>;
    static const P properties = {
        {"Align",
         [](TImage &c, const P::TItem &i) {
             if (i.Value != "alClient") throw Exception("unsupported alignment " + i.Value);
             static_cast<TFormWindow *>(c.ParentForm()->Peer()->Widget.data())->ClientFill = c.Peer()->Widget;
         }},
        {"Stretch",
         [](TImage &, const P::TItem &i) {
             // The picture is always shown stretched to the control.
             if (!P::Bool(i)) throw Exception("an image must stretch its picture");
         }},
        // No visible effect while the control fills its window and stretches.
        {"Center", P::CheckBool},
        {"AutoSize", P::CheckBool},
        {"IncrementalDisplay", P::CheckBool},
    };
    if (!properties.Apply(*this, PropName, Value)) TControl::SetStoredProperty(PropName, Value);
}

void TImage::BindStoredEvent(const String &Event, const String &Handler)
{
    if (Event == "OnMouseDown")
        OnMouseDown = ParentForm()->HandlerFor<TMouseEvent>(Handler, Event, Name);
    else if (Event == "OnMouseUp")
        OnMouseUp = ParentForm()->HandlerFor<TMouseEvent>(Handler, Event, Name);
    else if (Event == "OnMouseMove")
        OnMouseMove = ParentForm()->HandlerFor<TMouseMoveEvent>(Handler, Event, Name);
    else
        TControl::BindStoredEvent(Event, Handler);
}

bool TImage::SaveToFile(const String &Path) const
{
    if (!bitmap_) return false;
    const QImage picture(reinterpret_cast<const uchar *>(bitmap_->Bits()), bitmap_->Width(),
                         bitmap_->Height(), bitmap_->Width() * 4, QImage::Format_RGB32);
    return picture.save(ToQt(Path), "PNG");
}

void TImage::OverlayChanged()
{
    Peer()->Widget->update();
}
