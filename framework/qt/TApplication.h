#pragma once

#include <exception>
#include <functional>
#include <vector>

#include "Property.h"
#include "TComponent.h"

class TForm;
class TAutomation;

constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
constexpr int MB_ICONSTOP = 0x10;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// The application object: message loop, forms, boxes and the error report.
class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    String GetTitle() const { return title_; }
    void SetTitle(String Value);
    TProperty<TApplication, String, &TApplication::GetTitle, &TApplication::SetTitle> Title{this};

    // Creates a form from its stored layout; the first one is the main form.
    // The reference is set before OnCreate runs.
    template <class T> void CreateForm(T *&Reference)
    {
        T *form = new T(this);
        Reference = form;
        AddForm(form, T::StoredLayoutName, T::StoredLayout());
    }

    // Shows the main form and handles messages until it closes.
    void Run();
    // Handles the messages that are waiting, then returns.
    void ProcessMessages();
    // For work that must not be overlapped, with a window of its own shown:
    // handles what waits for that window and the painting of every window,
    // and holds back the rest (timers, queued calls, input elsewhere) for
    // later; then a script in the user's place gets its turn.
    void ProcessMessagesOf(TForm *Form);
    // A standard box, modal for the whole application; returns IDOK, IDCANCEL...
    int MessageBox(const String &Text, const String &Caption, int Flags);
    void ShowException(const std::exception *E);

    // Runs an event handler as the message loop does: an error that leaves
    // it is shown in an error box and the program goes on.
    void Deliver(const std::function<void()> &Handler);

    void Terminate();
    bool Terminated() const { return terminated_; }
    TForm *MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
    const std::vector<TForm *> &Forms() const { return forms_; }
    TForm *ActiveForm() const { return activeForm_; }
    void SetActiveForm(TForm *Form) { activeForm_ = Form; }

    // Thread services for the framework.
    bool InMainThread() const;
    // Queues a call for the main thread's next message processing.
    void Post(std::function<void()> Call);
    // Calls posted and not yet run.
    int PendingPosts() const;

    const char *KindName() const override { return "TApplication"; }

    // Whether the windows have somewhere to be shown: the platform the
    // environment chooses, or a desktop session that answers.
    static bool DisplayAvailable();

    static void InstallAutomation(TAutomation *Automation);
    static TAutomation *Automation();

    // Releases every form, thread and the display; runs once, at exit.
    void Finalize();

  private:
    void AddForm(TForm *Form, const char *Resource, const char *Text);
    void ShowError(const String &Message);

    String title_;
    std::vector<TForm *> forms_;
    TForm *activeForm_ = nullptr;
    bool terminated_ = false;
    bool finalized_ = false;
};

extern TApplication *Application;
