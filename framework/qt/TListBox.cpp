#include "TListBox.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include "Exception.h"
#include "TForm.h"
#include "TFormWindow.h"
#include "TWidgetPeer.h"

namespace {

QListWidget *List(const TListBox *Control)
{
    return static_cast<QListWidget *>(Control->Peer()->Widget.data());
}

} // namespace

void TListBox::CreatePeer(TForm *Form)
{
    auto *list = new QListWidget(Form->Peer()->Widget);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    // Every line is one swatch and one line of text: with sizes taken as
    // uniform a line added costs the same however long the list is, where
    // measuring every line on each layout would make a long list quadratic.
    list->setUniformItemSizes(true);
    QObject::connect(list, &QListWidget::itemClicked, list, [this, list](QListWidgetItem *Item) {
        if (OnLineClick) OnLineClick(list->row(Item));
    });
    AttachPeer(Form, std::make_unique<TWidgetPeer>(list, false));
}

void TListBox::Clear()
{
    items_.clear();
    List(this)->clear();
}

void TListBox::Add(const String &Text, TColor Swatch)
{
    items_.emplace_back(Text, Swatch);
    QPixmap swatch(14, 14);
    swatch.fill(QColor(Swatch & 0xFF, (Swatch >> 8) & 0xFF, (Swatch >> 16) & 0xFF));
    QPainter frame(&swatch);
    frame.setPen(Qt::gray);
    frame.drawRect(0, 0, 13, 13);
    List(this)->addItem(new QListWidgetItem(QIcon(swatch), ToQt(Text)));
}

void TListBox::Add(const String &Text, TColor Swatch, const TSample &Sample, bool Greyed)
{
    items_.emplace_back(Text, Swatch);
    const QColor colour =
        Greyed ? QColor(190, 190, 190) : QColor(Swatch & 0xFF, (Swatch >> 8) & 0xFF, (Swatch >> 16) & 0xFF);
    // Twice the size the line is shown at, so that it stays sharp on HiDPI.
    QPixmap swatch(56, 28);
    swatch.setDevicePixelRatio(2);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    if (Sample.Line) {
        QPen pen(colour, 1.5);
        if (Sample.Style == psDot) pen.setDashPattern({1.5, 1.5});
        painter.setPen(pen);
        painter.drawLine(QPointF(1, 7), QPointF(27, 7));
    }
    if (Sample.Marker) {
        painter.setPen(QPen(colour, 1.2));
        const QRectF box(11, 4, 6, 6);
        if (Sample.Shape == msEllipse) {
            painter.setBrush(Qt::black);
            painter.drawEllipse(box);
        } else if (Sample.Shape == msSquare) {
            painter.setBrush(Qt::black);
            painter.drawRect(box);
        } else {
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.bottomLeft(), box.topRight());
        }
    }
    painter.end();
    auto *item = new QListWidgetItem(QIcon(swatch), ToQt(Text));
    if (Greyed) item->setForeground(QColor(150, 150, 150));
    List(this)->setIconSize(QSize(28, 14));
    List(this)->addItem(item);
}

void TListBox::SetStoredProperty(const String &PropName, const String &Value)
{
    if (PropName == "Align") {
        if (Value != "alClient") throw Exception("unsupported alignment " + Value);
        static_cast<TFormWindow *>(ParentForm()->Peer()->Widget.data())->ClientFill = Peer()->Widget;
    } else {
        TControl::SetStoredProperty(PropName, Value);
    }
}
