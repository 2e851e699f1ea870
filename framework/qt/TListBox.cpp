#include "TListBox.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <unordered_map>

#include "Exception.h"
#include "TApplication.h"
#include "TForm.h"
#include "TFormWindow.h"
#include "TWidgetPeer.h"

// The lines as the view sees them: a count, and each line asked of the
// control only when the view paints it.
class TListLines : public QAbstractListModel {
  public:
    explicit TListLines(const TListBox &List) : list_(List) {}

    int rowCount(const QModelIndex &Parent) const override { return Parent.isValid() ? 0 : list_.Count(); }

    QVariant data(const QModelIndex &Index, int Role) const override
    {
        if (!Index.isValid() || Index.row() >= list_.Count()) return {};
        if (Role != Qt::DisplayRole && Role != Qt::DecorationRole && Role != Qt::ForegroundRole) return {};
        const TShown &line = Shown(Index.row());
        switch (Role) {
        case Qt::DisplayRole:
            return line.Text;
        case Qt::DecorationRole:
            // A line without text is one the list's owner cannot name yet.
            if (line.Text.isEmpty()) return {};
            return line.Swatch;
        default:
            if (line.Greyed) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
            return {};
        }
    }

    // What the lines in sight were made into, until any line changes: the
    // view asks for each line's text, swatch and colour apart, and again at
    // every repaint.
    void Forget() { shown_.clear(); }

    void Grow(int From, int To)
    {
        Forget();
        beginInsertRows({}, From, To - 1);
        endInsertRows();
    }
    void Shrink(int From, int To)
    {
        Forget();
        beginRemoveRows({}, To, From - 1);
        endRemoveRows();
    }
    // Before the count changes, so that the view never asks past the lines.
    void BeginClear()
    {
        Forget();
        beginResetModel();
    }
    void EndClear() { endResetModel(); }
    void Changed(int First, int Last)
    {
        Forget();
        dataChanged(index(First), index(Last));
    }

  private:
    static QIcon Swatch(const TListLine &Line)
    {
        if (Line.HasSample) return Sample(Line);
        QColor colour(Line.Swatch & 0xFF, (Line.Swatch >> 8) & 0xFF, (Line.Swatch >> 16) & 0xFF);
        // A greyed swatch is its colour half-way to the list's background.
        if (Line.Greyed) {
            const QColor base = QApplication::palette().color(QPalette::Base);
            colour = QColor((colour.red() + base.red()) / 2, (colour.green() + base.green()) / 2,
                            (colour.blue() + base.blue()) / 2);
        }
        QPixmap swatch(14, 14);
        swatch.fill(colour);
        QPainter frame(&swatch);
        frame.setPen(Qt::gray);
        frame.drawRect(0, 0, 13, 13);
        return QIcon(swatch);
    }

    static QIcon Sample(const TListLine &Line)
    {
        const TListSample &sample = Line.Sample;
        const QColor colour =
            Line.Greyed ? QColor(190, 190, 190)
                        : QColor(Line.Swatch & 0xFF, (Line.Swatch >> 8) & 0xFF, (Line.Swatch >> 16) & 0xFF);
        // Twice the size the line is shown at, so that it stays sharp on HiDPI.
        QPixmap swatch(56, 28);
        swatch.setDevicePixelRatio(2);
        swatch.fill(Qt::transparent);
        QPainter painter(&swatch);
        if (sample.Line) {
            QPen pen(colour, 1.5);
            if (sample.Style == psDot) pen.setDashPattern({1.5, 1.5});
            painter.setPen(pen);
            painter.drawLine(QPointF(1, 7), QPointF(27, 7));
        }
        if (sample.Marker) {
            painter.setPen(QPen(colour, 1.2));
            const QRectF box(11, 4, 6, 6);
            if (sample.Shape == msEllipse) {
                painter.setBrush(Qt::black);
                painter.drawEllipse(box);
            } else if (sample.Shape == msSquare) {
                painter.setBrush(Qt::black);
                painter.drawRect(box);
            } else {
                painter.drawLine(box.topLeft(), box.bottomRight());
                painter.drawLine(box.bottomLeft(), box.topRight());
            }
        }
        painter.end();
        return QIcon(swatch);
    }

    struct TShown {
        QString Text;
        QIcon Swatch;
        bool Greyed = false;
    };

    const TShown &Shown(int Row) const
    {
        if (const auto found = shown_.find(Row); found != shown_.end()) return found->second;
        // Only the lines in sight are asked for; a long scroll starts afresh.
        if (shown_.size() >= 512) shown_.clear();
        const TListLine line = list_.Line(Row);
        TShown made{ToQt(line.Text), line.Text.empty() ? QIcon() : Swatch(line), line.Greyed};
        return shown_.emplace(Row, std::move(made)).first->second;
    }

    const TListBox &list_;
    mutable std::unordered_map<int, TShown> shown_;
};

namespace {

QListView *View(const TListBox *Control)
{
    return static_cast<QListView *>(Control->Peer()->Widget.data());
}

} // namespace

TListBox::TListBox(TComponent *Owner) : TControl(Owner), lines_(std::make_unique<TListLines>(*this)) {}

TListBox::~TListBox() = default;

void TListBox::CreatePeer(TForm *Form)
{
    auto *view = new QListView(Form->Peer()->Widget);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    // Every line is one swatch and one line of text: with sizes taken as
    // uniform the view measures one line, not each of them on every layout.
    view->setUniformItemSizes(true);
    view->setModel(lines_.get());
    QObject::connect(view, &QListView::clicked, view, [this](const QModelIndex &Index) {
        if (OnLineClick && Index.isValid()) Application->Deliver([this, row = Index.row()] { Click(row); });
    });
    AttachPeer(Form, std::make_unique<TWidgetPeer>(view, false));
}

void TListBox::SetCount(int Count)
{
    Count = std::max(Count, 0);
    if (Count == count_) return;
    const int old = count_;
    if (Count == 0) {
        lines_->BeginClear();
        count_ = 0;
        lines_->EndClear();
    } else if (Count > old) {
        count_ = Count;
        lines_->Grow(old, Count);
    } else {
        count_ = Count;
        lines_->Shrink(old, Count);
    }
}

void TListBox::LinesChanged(int First, int Last)
{
    First = std::max(First, 0);
    Last = std::min(Last, count_ - 1);
    if (First <= Last) lines_->Changed(First, Last);
}

TListLine TListBox::Line(int Index) const
{
    TListLine line;
    if (OnData && Index >= 0 && Index < count_) OnData(const_cast<TListBox *>(this), Index, line);
    return line;
}

int TListBox::TopIndex() const
{
    const QModelIndex top = View(this)->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void TListBox::SetTopIndex(int Index)
{
    if (Index < 0 || Index >= count_) return;
    QListView *view = View(this);
    // Laid out first: the view scrolls by the rows it has measured.
    view->doItemsLayout();
    view->scrollTo(lines_->index(Index), QAbstractItemView::PositionAtTop);
}

void TListBox::Click(int Index)
{
    if (OnLineClick && Index >= 0 && Index < count_) OnLineClick(this, Index);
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
