#pragma once

#include <QPointer>
#include <QWidget>

// The display side of a control or form: its Qt widget. A form's peer owns
// its window (and so every child widget); a control's peer only points.
class TWidgetPeer {
  public:
    TWidgetPeer(QWidget *Widget, bool Owns) : Widget(Widget), owns_(Owns) {}
    TWidgetPeer(const TWidgetPeer &) = delete;
    TWidgetPeer &operator=(const TWidgetPeer &) = delete;
    virtual ~TWidgetPeer()
    {
        if (owns_) delete Widget.data();
    }

    QPointer<QWidget> Widget;

  private:
    bool owns_;
};

inline QString ToQt(const std::string &Text)
{
    return QString::fromStdString(Text);
}
inline std::string FromQt(const QString &Text)
{
    return Text.toStdString();
}
