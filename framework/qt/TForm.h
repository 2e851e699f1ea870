#pragma once

#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

#include "Property.h"
#include "TComponent.h"
#include "TEvents.h"
#include "TShell.h"

class TControl;
class TWidgetPeer;

using TPublishedHandler = std::variant<TNotifyEvent, TCloseEvent, TMouseEvent, TMouseMoveEvent>;

// A key or combination pressed in a window, named as in "Home", "Alt+Left",
// "Shift+Up", "Ctrl+0", "F5", "+"; true when the handler took the key.
using TKeyHandler = std::function<bool(const String &Keys)>;

// A top-level window built from its stored layout. Forms are created once
// and hidden, never destroyed, when closed; closing the main form ends the run.
class TForm : public TComponent {
  public:
    explicit TForm(TComponent *AOwner);
    ~TForm() override;

    void Show();
    void Hide();
    void Close();
    // Centred over Other's window, moved as little as needed to lie inside its screen.
    void PlaceOver(const TForm *Other);

    bool GetVisible() const;
    void SetVisible(bool Value);
    bool GetEnabled() const;
    void SetEnabled(bool Value);
    String GetCaption() const;
    void SetCaption(String Value);
    int GetLeft() const;
    void SetLeft(int Value);
    int GetTop() const;
    void SetTop(int Value);
    int GetWidth() const;
    int GetHeight() const;

    TProperty<TForm, bool, &TForm::GetVisible, &TForm::SetVisible> Visible{this};
    TProperty<TForm, bool, &TForm::GetEnabled, &TForm::SetEnabled> Enabled{this};
    TProperty<TForm, String, &TForm::GetCaption, &TForm::SetCaption> Caption{this};
    TProperty<TForm, int, &TForm::GetLeft, &TForm::SetLeft> Left{this};
    TProperty<TForm, int, &TForm::GetTop, &TForm::SetTop> Top{this};

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TCloseEvent OnClose;

    // Window messages reach the form here; the base handles none of its own.
    virtual void Dispatch(TMessage &Message);

    // Builds the form and its controls from the stored layout, binds their
    // events to published handlers and runs OnCreate.
    void LoadStoredLayout(const char *Resource, const char *Text);

    const TPublishedHandler *FindHandler(const String &Name) const;
    // The published handler of that name for an event of kind E; throws
    // when there is none or it takes other arguments.
    template <class E> E HandlerFor(const String &Handler, const String &Event, const String &Owner) const
    {
        const TPublishedHandler *handler = FindHandler(Handler);
        if (!handler) LayoutFault("unknown event handler " + Handler + " for " + Event + " of " + Owner);
        const E *typed = std::get_if<E>(handler);
        if (!typed) LayoutFault(Handler + " does not fit " + Event + " of " + Owner);
        return *typed;
    }
    [[noreturn]] static void LayoutFault(const String &Message);
    TComponent *FindComponent(const String &Name) const;

    // Units outside the form listen to its keys. Handlers are asked in the
    // order they were added; the first that takes the key ends it, and a key
    // nobody takes goes on to the window as if no one had listened.
    void AddKeyHandler(TKeyHandler Handler) { keyHandlers_.push_back(std::move(Handler)); }
    bool KeyPressed(const String &Keys);

    // The window as shown on the screen, as a PNG file; false when it cannot be written.
    bool GrabToFile(const String &Path) const;

    // Focus entered the form; OnActivate runs when it came from another form.
    void Activated();
    bool HasCloseButton() const { return closeButton_; }

    TWidgetPeer *Peer() const { return peer_.get(); }

    void SetStoredProperty(const String &Name, const String &Value) override;
    void BindStoredEvent(const String &Event, const String &Handler) override;
    const char *KindName() const override { return "TForm"; }

  protected:
    template <class F> void Publish(const char *Name, void (F::*Method)(TObject *))
    {
        handlers_[Name] =
            TNotifyEvent([this, Method](TObject *Sender) { (static_cast<F *>(this)->*Method)(Sender); });
    }
    template <class F> void Publish(const char *Name, void (F::*Method)(TObject *, TCloseAction &))
    {
        handlers_[Name] = TCloseEvent([this, Method](TObject *Sender, TCloseAction &Action) {
            (static_cast<F *>(this)->*Method)(Sender, Action);
        });
    }
    template <class F>
    void Publish(const char *Name, void (F::*Method)(TObject *, TMouseButton, TShiftState, int, int))
    {
        handlers_[Name] = TMouseEvent(
            [this, Method](TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
                (static_cast<F *>(this)->*Method)(Sender, Button, Shift, X, Y);
            });
    }
    template <class F> void Publish(const char *Name, void (F::*Method)(TObject *, TShiftState, int, int))
    {
        handlers_[Name] = TMouseMoveEvent([this, Method](TObject *Sender, TShiftState Shift, int X, int Y) {
            (static_cast<F *>(this)->*Method)(Sender, Shift, X, Y);
        });
    }
    // A published field, filled with the layout's component of that name.
    template <class C> void Publish(const char *Name, C *&Field)
    {
        fields_[Name] = [&Field](TComponent *Component) {
            Field = dynamic_cast<C *>(Component);
            return Field != nullptr;
        };
    }

  private:
    friend class TFormWindow;
    void ApplyFormStyle();
    void DoShowing();

    std::map<String, TPublishedHandler> handlers_;
    std::map<String, std::function<bool(TComponent *)>> fields_;
    std::vector<std::unique_ptr<TComponent>> components_;
    std::vector<TKeyHandler> keyHandlers_;
    std::unique_ptr<TWidgetPeer> peer_;
    bool stayOnTop_ = false;
    bool shownBefore_ = false; // the first showing fits the window on its screen
    bool toolWindow_ = false;
    bool sizeable_ = true;
    bool closeButton_ = true;
    bool minimizeButton_ = true;
    bool maximizeButton_ = true;
    bool autoSize_ = false;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};
