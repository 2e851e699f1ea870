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

void TListBox::SetStoredProperty(const String &PropName, const String &Value)
{
    if (PropName == "Align") {
        if (Value != "alClient") throw Exception("unsupported alignment " + Value);
        static_cast<TFormWindow *>(ParentForm()->Peer()->Widget.data())->ClientFill = Peer()->Widget;
    } else {
        TControl::SetStoredProperty(PropName, Value);
    }
}
