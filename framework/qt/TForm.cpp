#include "TForm.h"

#include <QApplication>
#include <QFont>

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
#include "TMainMenu.h"
#include "TOpenDialog.h"
#include "TWidgetPeer.h"

namespace {

using TFactory = std::function<TComponent *(TForm *)>;

const std::map<String, TFactory> &Factories()
{
    static const std::map<String, TFactory> factories = {
        {"TBitBtn", [](TForm *f) -> TComponent * { return new TBitBtn(f); }},
        {"TEdit", [](TForm *f) -> TComponent * { return new TEdit(f); }},
        {"TLabel", [](TForm *f) -> TComponent * { return new TLabel(f); }},
        {"TCheckBox", [](TForm *f) -> TComponent * { return new TCheckBox(f); }},
        {"TImage", [](TForm *f) -> TComponent * { return new TImage(f); }},
        {"TMainMenu", [](TForm *f) -> TComponent * { return new TMainMenu(f); }},
        {"TOpenDialog", [](TForm *f) -> TComponent * { return new TOpenDialog(f); }},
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
    TFormLayout::TItem item{PropName, Value, 0};
    QWidget *window = Window(this);
    if (PropName == "Caption") {
        SetCaption(Value);
    } else if (PropName == "Left") {
        window->move(TFormLayout::IntValue("", item), window->y());
    } else if (PropName == "Top") {
        window->move(window->x(), TFormLayout::IntValue("", item));
    } else if (PropName == "ClientWidth") {
        clientWidth_ = TFormLayout::IntValue("", item);
    } else if (PropName == "ClientHeight") {
        clientHeight_ = TFormLayout::IntValue("", item);
    } else if (PropName == "Width" || PropName == "Height" || PropName == "PixelsPerInch" ||
               PropName == "TextHeight") {
        // The outer size follows from the client size and the platform's frame.
        TFormLayout::IntValue("", item);
    } else if (PropName == "AutoSize") {
        autoSize_ = TFormLayout::BoolValue("", item);
    } else if (PropName == "Scaled" || PropName == "Visible") {
        TFormLayout::BoolValue("", item);
    } else if (PropName == "BorderIcons") {
        closeButton_ = minimizeButton_ = maximizeButton_ = false;
        for (const String &icon : TFormLayout::ListValue("", item)) {
            if (icon == "biSystemMenu")
                closeButton_ = true;
            else if (icon == "biMinimize")
                minimizeButton_ = true;
            else if (icon == "biMaximize")
                maximizeButton_ = true;
            else
                throw Exception("unknown border icon " + icon);
        }
    } else if (PropName == "BorderStyle") {
        if (Value == "bsToolWindow")
            toolWindow_ = true, sizeable_ = false;
        else if (Value == "bsSingle" || Value == "bsDialog")
            sizeable_ = false;
        else if (Value != "bsSizeable")
            throw Exception("unknown border style " + Value);
    } else if (PropName == "FormStyle") {
        if (Value == "fsStayOnTop")
            stayOnTop_ = true;
        else if (Value != "fsNormal")
            throw Exception("unknown form style " + Value);
    } else if (PropName == "Color") {
        if (Value != "clBtnFace") throw Exception("unsupported form colour " + Value);
    } else if (PropName == "FontName") {
        QFont font = window->font();
        font.setFamilies({ToQt(Value), QStringLiteral("Sans Serif")});
        window->setFont(font);
    } else if (PropName == "FontHeight") {
        // A negative height is the character height in pixels.
        QFont font = window->font();
        const int height = TFormLayout::IntValue("", item);
        font.setPixelSize(height < 0 ? -height : height);
        window->setFont(font);
    } else if (PropName == "FontCharset" || PropName == "Menu") {
        // Text is UTF-8 throughout; an empty menu shows nothing.
    } else {
        TComponent::SetStoredProperty(PropName, Value);
    }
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

void TForm::SetVisible(bool Value)
{
    QWidget *window = Window(this);
    if (Value == window->isVisible()) return;
    if (Value) {
        if (OnShow) OnShow(this);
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
