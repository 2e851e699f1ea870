#pragma once

#include <atomic>
#include <memory>

#include "Property.h"
#include "TComponent.h"
#include "TEvents.h"

class TForm;
class TWidgetPeer;

// A control on a form. Its widget lives in the display adapter; this side
// keeps the state the units read, so reads never wait for the display.
class TControl : public TComponent {
  public:
    explicit TControl(TComponent *AOwner);
    ~TControl() override;

    bool GetEnabled() const { return enabled_; }
    // Callable from any thread: off the main thread the change is queued, in order.
    void SetEnabled(bool Value);
    bool GetVisible() const;
    void SetVisible(bool Value);
    int GetLeft() const;
    void SetLeft(int Value);
    int GetTop() const;
    void SetTop(int Value);
    int GetWidth() const;
    void SetWidth(int Value);
    int GetHeight() const;
    void SetHeight(int Value);
    String GetHint() const { return hint_; }
    void SetHint(String Value);

    TProperty<TControl, bool, &TControl::GetEnabled, &TControl::SetEnabled> Enabled{this};
    TProperty<TControl, bool, &TControl::GetVisible, &TControl::SetVisible> Visible{this};
    TProperty<TControl, int, &TControl::GetLeft, &TControl::SetLeft> Left{this};
    TProperty<TControl, int, &TControl::GetTop, &TControl::SetTop> Top{this};
    TProperty<TControl, int, &TControl::GetWidth, &TControl::SetWidth> Width{this};
    TProperty<TControl, int, &TControl::GetHeight, &TControl::SetHeight> Height{this};
    TProperty<TControl, String, &TControl::GetHint, &TControl::SetHint> Hint{this};

    TForm *ParentForm() const { return form_; }
    TWidgetPeer *Peer() const { return peer_.get(); }

    void SetStoredProperty(const String &Name, const String &Value) override;

    // The widget is created by the adapter when the control joins its form.
    virtual void CreatePeer(TForm *Form) = 0;

  protected:
    void AttachPeer(TForm *Form, std::unique_ptr<TWidgetPeer> Peer);

  private:
    TForm *form_ = nullptr;
    std::unique_ptr<TWidgetPeer> peer_;
    std::atomic<bool> enabled_{true};
    String hint_;
};
