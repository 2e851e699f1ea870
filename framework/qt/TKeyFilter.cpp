#include "TKeyFilter.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include "TApplication.h"
#include "TForm.h"
#include "TFormWindow.h"
#include "TWidgetPeer.h"

String TKeyFilter::KeyText(const QKeyEvent *Event)
{
    const int key = Event->key();
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return {};
    default:
        break;
    }
    Qt::KeyboardModifiers modifiers =
        Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A symbol that takes Shift on the keyboard (+ on many layouts) is named
    // by itself, as the user reads it off the key.
    const bool symbol =
        key > Qt::Key_Space && key < 0x7F && !(key >= '0' && key <= '9') && !(key >= 'A' && key <= 'Z');
    if (symbol) modifiers &= ~Qt::ShiftModifier;
    return FromQt(
        QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString(QKeySequence::PortableText));
}

QWidget *TKeyFilter::KeyTarget(QWidget *Window)
{
    QWidget *focus = Window->focusWidget();
    return focus ? focus : Window;
}

bool TKeyFilter::eventFilter(QObject *Object, QEvent *Event)
{
    if (Event->type() != QEvent::KeyPress || !Object->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(Object);
    auto *window = dynamic_cast<TFormWindow *>(widget->window());
    // A key the control passes on reaches its parents too; only its first
    // receiver counts.
    if (!window || widget != KeyTarget(window)) return false;
    const String keys = KeyText(static_cast<QKeyEvent *>(Event));
    if (keys.empty()) return false;
    bool taken = true;
    Application->Deliver([&] { taken = window->Form()->KeyPressed(keys); });
    if (taken) Event->accept();
    return taken;
}
