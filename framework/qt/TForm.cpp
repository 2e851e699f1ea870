#include "TForm.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <map>

#include "Exception.h"
#include "TApplication.h"
#include "TBitBtn.h"
#include "TCheckBox.h"
#include "TEdit.h"
#include "TFormLayout.h"
#include "TFormWindow.h"
#include "TImage.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMainMenu.h"
#include "TOpenDialog.h"
#include "TProgressBar.h"
#include "TScreenFit.h"
#include "TStoredProperties.h"
#include "TWidgetPeer.h"

namespace {

using TFactory = std::function<TComponent *(TForm *)>;

const std::map<String, TFactory> &Factories()
{
    static const std::map<String, TFactory> factories = {
        {"TBitBtn", [](TForm *f) -> TComponent * { return new TBitBtn(f); }},
        {"TEdit", [](TForm *f) -> TComponent * { return new TEdit(f); }},
        {"TLabel", [](TForm *f) -> TComponent * { return new TLabel(f); }},
        {"TListBox", [](TForm *f) -> TComponent * { return new TListBox(f); }},
        {"TCheckBox", [](TForm *f) -> TComponent * { return new TCheckBox(f); }},
        {"TImage", [](TForm *f) -> TComponent * { return new TImage(f); }},
        {"TMainMenu", [](TForm *f) -> TComponent * { return new TMainMenu(f); }},
        {"TOpenDialog", [](TForm *f) -> TComponent * { return new TOpenDialog(f); }},
        {"TProgressBar", [](TForm *f) -> TComponent * { return new TProgressBar(f); }},
    };
    return factories;
}

QWidget *Window(const TForm *Form)
{
    return Form->Peer()->Widget;
}

} // namespace

TForm::TForm(TComponent *AOwner) : TComponent(AOwner)
{
    peer_ = std::make_unique<TWidgetPeer>(new TFormWindow(this), true);
}

TForm::~TForm()
{
    // Controls first: their peers point into the window that peer_ owns.
    components_.clear();
    peer_.reset();
}

void TForm::LoadStoredLayout(const char *Resource, const char *Text)
{
    const TFormLayout::TNode root = TFormLayout::Parse(Resource, Text);
    const auto at = [Resource](int line) { return String(Resource) + ":" + std::to_string(line) + ": "; };
    Name = root.Name;
    for (const TFormLayout::TItem &item : root.Items) {
        try {
            if (item.Name.rfind("On", 0) == 0)
                BindStoredEvent(item.Name, item.Value);
            else
                SetStoredProperty(item.Name, item.Value);
        } catch (const Exception &E) {
            throw Exception(at(item.Line) + E.Message);
        }
    }
    for (const TFormLayout::TNode &node : root.Children) {
        const auto factory = Factories().find(node.Kind);
        if (factory == Factories().end())
            throw Exception(at(node.Line) + "unknown control kind " + node.Kind + " for " + node.Name);
        if (FindComponent(node.Name))
            throw Exception(at(node.Line) + "a second component named " + node.Name);
        TComponent *component = factory->second(this);
        components_.emplace_back(component);
        component->Name = node.Name;
        if (auto *control = dynamic_cast<TControl *>(component)) control->CreatePeer(this);
        for (const TFormLayout::TItem &item : node.Items) {
            try {
                if (item.Name.rfind("On", 0) == 0)
                    component->BindStoredEvent(item.Name, item.Value);
                else
                    component->SetStoredProperty(item.Name, item.Value);
            } catch (const Exception &E) {
                throw Exception(at(item.Line) + E.Message);
            }
        }
        const auto field = fields_.find(node.Name);
        if (field != fields_.end() && !field->second(component))
            throw Exception(at(node.Line) + node.Name + " is not of the kind its form declares");
    }
    for (const auto &[fieldName, bind] : fields_)
        if (!FindComponent(fieldName)) throw Exception(String(Resource) + ": the layout has no " + fieldName);
    ApplyFormStyle();
    if (OnCreate) OnCreate(this);
}

const TPublishedHandler *TForm::FindHandler(const String &HandlerName) const
{
    const auto it = handlers_.find(HandlerName);
    return it == handlers_.end() ? nullptr : &it->second;
}

TComponent *TForm::FindComponent(const String &ComponentName) const
{
    for (const auto &component : components_)
        if (component->Name == ComponentName) return component.get();
    return nullptr;
}

void TForm::SetStoredProperty(const String &PropName, const String &Value)
{
    using P = TStoredProperties<TForm>;
    // BorderStyle: a tool window, and whether the user may resize it.
    struct TBorder {
        bool ToolWindow;
        bool Sizeable;
    };
    static const std::map<String, TBorder> borderStyles = {
        {"bsSizeable", {false, true}},
        {"bsSingle", {false, false}},
        {"bsDialog", {false, false}},
        {"bsToolWindow", {true, false}},
    };
    static const std::map<String, bool TForm::*> borderIcons = {
        {"biSystemMenu", &TForm::closeButton_},
        {"biMinimize", &TForm::minimizeButton_},
        {"biMaximize", &TForm::maximizeButton_},
    };
    static const std::map<String, bool> stayOnTop = {{"fsNormal", false}, {"fsStayOnTop", true}};
    static const P properties = {
        {"Caption", [](TForm &f, const P::TItem &i) { f.SetCaption(i.Value); }},
        {"Left", [](TForm &f, const P::TItem &i) { Window(&f)->move(P::Int(i), Window(&f)->y()); }},
        {"Top", [](TForm &f, const P::TItem &i) { Window(&f)->move(Window(&f)->x(), P::Int(i)); }},
        {"ClientWidth", [](TForm &f, const P::TItem &i) { f.clientWidth_ = P::Int(i); }},
        {"ClientHeight", [](TForm &f, const P::TItem &i) { f.clientHeight_ = P::Int(i); }},
        {"AutoSize", [](TForm &f, const P::TItem &i) { f.autoSize_ = P::Bool(i); }},
        {"BorderIcons",
         [](TForm &f, const P::TItem &i) {
             f.closeButton_ = f.minimizeButton_ = f.maximizeButton_ = false;
             for (const String &icon : P::List(i))
                 f.*P::Choice(borderIcons, icon, "unknown border icon") = true;
         }},
        {"BorderStyle",
         [](TForm &f, const P::TItem &i) {
             const TBorder &border = P::Choice(borderStyles, i.Value, "unknown border style");
             f.toolWindow_ = border.ToolWindow;
             f.sizeable_ = border.Sizeable;
         }},
        {"FormStyle",
         [](TForm &f, const P::TItem &i) {
             f.stayOnTop_ = P::Choice(stayOnTop, i.Value, "unknown form style");
         }},
        // While shown, no other window of the program takes input.
        {"Modal",
         [](TForm &f, const P::TItem &i) {
             Window(&f)->setWindowModality(P::Bool(i) ? Qt::ApplicationModal : Qt::NonModal);
         }},
        {"Color",
         [](TForm &, const P::TItem &i) {
             if (i.Value != "clBtnFace") throw Exception("unsupported form colour " + i.Value);
         }},
        {"FontName",
         [](TForm &f, const P::TItem &i) {
             QFont font = Window(&f)->font();
             font.setFamilies({ToQt(i.Value), QStringLiteral("Sans Serif")});
             Window(&f)->setFont(font);
         }},
        {"FontHeight",
         [](TForm &f, const P::TItem &i) {
             // A negative height is the character height in pixels.
             QFont font = Window(&f)->font();
             const int height = P::Int(i);
             font.setPixelSize(height < 0 ? -height : height);
             Window(&f)->setFont(font);
         }},
        // The outer size follows from the client size and the platform's frame.
        {"Width", P::CheckInt},
        {"Height", P::CheckInt},
        {"PixelsPerInch", P::CheckInt},
        {"TextHeight", P::CheckInt},
        // Forms are shown by the program, and drawn at the display's own scale.
        {"Scaled", P::CheckBool},
        {"Visible", P::CheckBool},
        // Text is UTF-8 throughout; an empty menu shows nothing.
        {"FontCharset", P::Ignore},
        {"Menu", P::Ignore},
    };
    if (!properties.Apply(*this, PropName, Value)) TComponent::SetStoredProperty(PropName, Value);
}

void TForm::LayoutFault(const String &Message)
{
    throw Exception(Message);
}

void TForm::BindStoredEvent(const String &Event, const String &Handler)
{
    if (Event == "OnCreate")
        OnCreate = HandlerFor<TNotifyEvent>(Handler, Event, Name);
    else if (Event == "OnShow")
        OnShow = HandlerFor<TNotifyEvent>(Handler, Event, Name);
    else if (Event == "OnActivate")
        OnActivate = HandlerFor<TNotifyEvent>(Handler, Event, Name);
    else if (Event == "OnClose")
        OnClose = HandlerFor<TCloseEvent>(Handler, Event, Name);
    else
        TComponent::BindStoredEvent(Event, Handler);
}

void TForm::ApplyFormStyle()
{
    QWidget *window = Window(this);
    Qt::WindowFlags flags = toolWindow_ ? Qt::Tool : Qt::Window;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeButton_) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimizeButton_ && !toolWindow_) flags |= Qt::WindowMinimizeButtonHint;
    if (maximizeButton_ && sizeable_ && !toolWindow_) flags |= Qt::WindowMaximizeButtonHint;
    if (stayOnTop_) flags |= Qt::WindowStaysOnTopHint;
    const QPoint position = window->pos();
    window->setWindowFlags(flags);
    window->move(position);

    int width = clientWidth_, height = clientHeight_;
    if (autoSize_) {
        // The window wraps its controls.
        width = height = 0;
        for (const auto &component : components_)
            if (const auto *control = dynamic_cast<const TControl *>(component.get()))
                width = std::max(width, control->GetLeft() + control->GetWidth()),
                height = std::max(height, control->GetTop() + control->GetHeight());
    }
    if (autoSize_ || !sizeable_)
        window->setFixedSize(width, height);
    else
        window->resize(width, height);

    // Tab order as stored: controls sorted by their TabOrder.
    std::vector<std::pair<int, QWidget *>> order;
    for (const auto &component : components_)
        if (const auto *control = dynamic_cast<const TControl *>(component.get()))
            if (const QVariant tab = control->Peer()->Widget->property("tarnellTabOrder"); tab.isValid())
                order.emplace_back(tab.toInt(), control->Peer()->Widget);
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
}

void TForm::PlaceOver(const TForm *Other)
{
    QWidget *window = Window(this);
    const QWidget *other = Window(Other);
    const QRect over = other->frameGeometry();
    const QScreen *screen = other->screen() ? other->screen() : QGuiApplication::primaryScreen();
    QRect place(QPoint(0, 0), window->frameGeometry().size());
    place.moveCenter(over.center());
    if (screen) {
        const QRect area = screen->availableGeometry();
        place.moveLeft(
            std::clamp(place.left(), area.left(), std::max(area.left(), area.right() - place.width())));
        place.moveTop(
            std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() - place.height())));
    }
    window->move(place.topLeft());
}

void TForm::Show()
{
    SetVisible(true);
    QWidget *window = Window(this);
    window->raise();
    window->activateWindow();
    Activated();
}

void TForm::Hide()
{
    Window(this)->hide();
}

void TForm::Close()
{
    const bool isMain = this == Application->MainForm();
    TCloseAction action = isMain ? caFree : caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (isMain)
        Application->Terminate();
    else if (action == caMinimize)
        Window(this)->showMinimized();
    else
        Hide();
}

bool TForm::GetVisible() const
{
    return Window(this)->isVisible();
}

namespace {

// A window's first showing keeps its stored place where that lies on the
// screen it names, else moves it (and only if it must, shrinks it) into that
// screen's available area. The offscreen platform's one screen is a stand-in
// nobody sees: there every window keeps its place.
void FitOnScreen(QWidget *Window)
{
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return;
    const QRect frame = Window->frameGeometry();
    QScreen *screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen) screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const TRect fitted = ScreenFit({frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1},
                                   {area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    const int shrinkX = frame.width() - (fitted.Right - fitted.Left);
    const int shrinkY = frame.height() - (fitted.Bottom - fitted.Top);
    if (shrinkX > 0 || shrinkY > 0) {
        const QSize size(Window->width() - shrinkX, Window->height() - shrinkY);
        if (Window->minimumSize() == Window->maximumSize())
            Window->setFixedSize(size);
        else
            Window->resize(size);
    }
    if (fitted.Left != frame.left() || fitted.Top != frame.top()) Window->move(fitted.Left, fitted.Top);
}

} // namespace

void TForm::SetVisible(bool Value)
{
    QWidget *window = Window(this);
    if (Value == window->isVisible()) return;
    if (Value) {
        if (OnShow) OnShow(this);
        if (!shownBefore_) FitOnScreen(window);
        shownBefore_ = true;
        window->show();
    } else {
        window->hide();
    }
}

bool TForm::GetEnabled() const
{
    return Window(this)->isEnabled();
}

void TForm::SetEnabled(bool Value)
{
    Window(this)->setEnabled(Value);
}

String TForm::GetCaption() const
{
    return FromQt(Window(this)->windowTitle());
}

void TForm::SetCaption(String Value)
{
    Window(this)->setWindowTitle(ToQt(Value));
}

int TForm::GetLeft() const
{
    return Window(this)->frameGeometry().x();
}

void TForm::SetLeft(int Value)
{
    Window(this)->move(Value, GetTop());
}

int TForm::GetTop() const
{
    return Window(this)->frameGeometry().y();
}

void TForm::SetTop(int Value)
{
    Window(this)->move(GetLeft(), Value);
}

int TForm::GetWidth() const
{
    return Window(this)->frameGeometry().width();
}

int TForm::GetHeight() const
{
    return Window(this)->frameGeometry().height();
}

void TForm::Dispatch(TMessage &Message)
{
    // A form that takes no drops still releases them.
    if (Message.Msg == WM_DROPFILES) DragFinish(reinterpret_cast<HDROP>(Message.WParam));
}

void TForm::Activated()
{
    if (Application->ActiveForm() == this) return;
    Application->SetActiveForm(this);
    if (OnActivate) OnActivate(this);
}

bool TForm::KeyPressed(const String &Keys)
{
    // A handler may add another; the list is walked by index.
    for (std::size_t i = 0; i < keyHandlers_.size(); ++i)
        if (keyHandlers_[i](Keys)) return true;
    return false;
}

bool TForm::GrabToFile(const String &Path) const
{
    return Window(this)->grab().save(ToQt(Path), "PNG");
}
