#include "TApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>

#include "Exception.h"
#include "NumberText.h"
#include "TAutomation.h"
#include "TForm.h"
#include "TKeyFilter.h"
#include "TMemorySettings.h"
#include "TSettings.h"
#include "TThread.h"
#include "TWidgetPeer.h"

namespace {

TAutomation *g_automation = nullptr;
QApplication *g_qt = nullptr;
std::atomic<int> g_pendingPosts{0};

// Calls queued for the main thread wait here, under the program's own lock,
// and a zero-time timer wakes the main thread for them: the wake-up itself
// carries none of the program's memory across threads.
std::mutex g_postLock;
std::deque<std::function<void()>> g_posts;
bool g_closed = false;
QTimer *g_wake = nullptr;
std::unique_ptr<TSettings> g_settings;

// Runs the oldest queued call; the timer is started again first when more
// wait, so that a call that handles messages itself lets the next one run.
void RunPosted()
{
    std::function<void()> call;
    {
        std::lock_guard lock(g_postLock);
        if (g_posts.empty()) return;
        call = std::move(g_posts.front());
        g_posts.pop_front();
        if (!g_posts.empty()) g_wake->start();
    }
    --g_pendingPosts;
    Application->Deliver(call);
}

// Qt wants argc and argv; the program itself reads no arguments.
int g_argc = 1;
char g_arg0[] = "tarnell";
char *g_argv[] = {g_arg0, nullptr};

// A program that never ran its loop still joins its threads at exit; the
// display is left to the process's end, since some of its own statics may
// already be gone by then.
void FinalizeAtExit()
{
    TThread::ReleaseAll();
}

// A scripted run prints only what its script asks for; the display
// library's notes about the platform it runs on are not part of that.
void QuietMessages(QtMsgType Type, const QMessageLogContext &, const QString &Message)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(Message));
}

} // namespace

TApplication *Application = new TApplication;

#if defined(__SANITIZE_ADDRESS__)
// The font and desktop-bus libraries keep caches for the life of the process;
// under the leak checker they are not the program's leaks.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::InstallAutomation(TAutomation *Automation)
{
    g_automation = Automation;
}

TAutomation *TApplication::Automation()
{
    return g_automation;
}

namespace {

bool Connects(const sockaddr_un &Address, socklen_t Length)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool connected = connect(fd, reinterpret_cast<const sockaddr *>(&Address), Length) == 0;
    close(fd);
    return connected;
}

// An X server on this machine listens on /tmp/.X11-unix/XN, and on Linux on
// the abstract socket of that name too. A display on another host is taken
// on trust: asking it would mean a network round trip.
bool XServerAnswers(const QByteArray &Display)
{
    if (Display.isEmpty()) return false;
    QByteArray local = Display;
    if (local.startsWith("unix:")) local = local.mid(4);
    if (!local.startsWith(':')) return true;
    const QByteArray number = local.mid(1).split('.').front();
    const QByteArray path = "/tmp/.X11-unix/X" + number;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) + 2 > sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + 1, path.constData(), path.size());
    if (Connects(address, socklen_t(offsetof(sockaddr_un, sun_path) + 1 + path.size()))) return true;
    std::memcpy(address.sun_path, path.constData(), path.size());
    address.sun_path[path.size()] = '\0';
    return Connects(address, sizeof address);
}

bool WaylandAnswers(const QByteArray &Name)
{
    if (Name.isEmpty()) return false;
    const QByteArray path = Name.startsWith('/') ? Name : qgetenv("XDG_RUNTIME_DIR") + "/" + Name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) + 1 > sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    return Connects(address, sizeof address);
}

} // namespace

bool TApplication::DisplayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x = XServerAnswers(qgetenv("DISPLAY"));
    const bool wayland = WaylandAnswers(qgetenv("WAYLAND_DISPLAY"));
    if (platform.startsWith("xcb")) return x;
    if (platform.startsWith("wayland")) return wayland;
    // Any other platform chosen by name (offscreen, vnc...) needs no session.
    if (!platform.isEmpty()) return true;
    return x || wayland;
}

void TApplication::Initialize()
{
    if (g_qt) return;
    // A scripted run has no display of its own.
    if (g_automation) {
        // Offscreen unless the caller chose a platform, e.g. xcb to watch a script run.
        if (g_automation->Headless() || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietMessages);
    }
    g_qt = new QApplication(g_argc, g_argv);
    // Qt has switched the C library to the user's locale. Its numeric part goes back to "C", so that every
    // C-library conversion keeps '.'; the user's separator is for the number texts alone.
    std::setlocale(LC_NUMERIC, "C");
    UseDecimalSeparator(LocaleDecimalSeparator());
    g_wake = new QTimer;
    g_wake->setSingleShot(true);
    g_wake->setInterval(0);
    QObject::connect(g_wake, &QTimer::timeout, g_wake, [] { RunPosted(); });
    g_qt->installEventFilter(new TKeyFilter(g_qt));
    // A scripted run keeps its choices to itself.
    if (!TSettings::Current()) {
        g_settings = g_automation ? std::make_unique<TMemorySettings>() : TSettings::Desktop();
        TSettings::Install(g_settings.get());
    }
    QApplication::setQuitOnLastWindowClosed(false);
    std::atexit(FinalizeAtExit);
}

void TApplication::SetTitle(String Value)
{
    title_ = std::move(Value);
    if (g_qt) QApplication::setApplicationName(ToQt(title_));
}

void TApplication::AddForm(TForm *Form, const char *Resource, const char *Text)
{
    forms_.push_back(Form);
    Form->LoadStoredLayout(Resource, Text);
}

void TApplication::Run()
{
    TForm *main = MainForm();
    if (!main) return;
    main->Visible = true;
    if (g_automation)
        g_automation->Run();
    else if (!terminated_)
        QApplication::exec();
    Finalize();
}

void TApplication::ProcessMessages()
{
    // Inside a handler Qt would hold back what was queued before it began;
    // every waiting message is due now.
    QCoreApplication::sendPostedEvents();
    // Asking the system for input is a system call and a round of the event
    // loop, a tenth of what painting a curve of a thousand points costs; a
    // plot pass yields far more often than anyone can move a mouse. So
    // between two calls a quarter of a millisecond apart, only the
    // program's own queue is looked at.
    using Clock = std::chrono::steady_clock;
    static Clock::time_point asked;
    const Clock::time_point now = Clock::now();
    if (g_pendingPosts == 0 && now - asked < std::chrono::microseconds(250)) return;
    asked = now;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {

// Lets through what the one window gets and whatever keeps the display
// going; holds back timers (a timer held back fires again later, the queued
// calls' wake-up among them) and input meant for any other window.
class THoldBack : public QObject {
  public:
    explicit THoldBack(QWidget *Window) : window_(Window) {}

    bool eventFilter(QObject *Target, QEvent *Event) override
    {
        const bool ours = Target->isWidgetType() && static_cast<QWidget *>(Target)->window() == window_;
        if (ours) return false;
        switch (Event->type()) {
        case QEvent::Timer:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

  private:
    QWidget *window_;
};

} // namespace

void TApplication::ProcessMessagesOf(TForm *Form)
{
    THoldBack holdBack(Form->Peer()->Widget);
    g_qt->installEventFilter(&holdBack);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    g_qt->removeEventFilter(&holdBack);
    if (g_automation) g_automation->DuringWork();
}

void TApplication::Terminate()
{
    if (terminated_) return;
    terminated_ = true;
    for (TForm *form : forms_)
        if (form->Visible) form->Hide();
    QCoreApplication::quit();
}

int TApplication::MessageBox(const String &Text, const String &Caption, int Flags)
{
    if (g_automation) {
        if ((Flags & 0x0F) == MB_OKCANCEL) return g_automation->QuestionBox(Text, Caption, Flags);
        g_automation->InformationBox(Caption, Text);
        return IDOK;
    }
    QMessageBox box(QMessageBox::NoIcon, ToQt(Caption), ToQt(Text), QMessageBox::NoButton);
    box.setWindowModality(Qt::ApplicationModal);
    if ((Flags & 0x0F) == MB_OKCANCEL) {
        box.addButton(QMessageBox::Ok);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.addButton(QMessageBox::Ok);
    }
    if (Flags & MB_ICONSTOP) box.setIcon(QMessageBox::Critical);
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

void TApplication::ShowError(const String &Message)
{
    const String text = ErrorBoxText(Message);
    if (g_automation) {
        g_automation->ErrorBox(title_, text);
        return;
    }
    if (!g_qt) {
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::Critical, ToQt(title_), ToQt(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::ShowException(const std::exception *E)
{
    if (const auto *framework = dynamic_cast<const Exception *>(E))
        ShowError(framework->Message);
    else
        ShowError(E ? E->what() : "Unknown error");
}

void TApplication::Deliver(const std::function<void()> &Handler)
{
    try {
        Handler();
    } catch (const Exception &E) {
        ShowError(E.Message);
    } catch (const std::bad_alloc &) {
        ShowError("Out of memory");
    } catch (const std::exception &E) {
        ShowError(E.what());
    }
}

bool TApplication::InMainThread() const
{
    return !g_qt || QThread::currentThread() == g_qt->thread();
}

void TApplication::Post(std::function<void()> Call)
{
    {
        std::lock_guard lock(g_postLock);
        if (g_closed || !g_qt) return;
        g_posts.push_back(std::move(Call));
        ++g_pendingPosts;
    }
    if (InMainThread())
        g_wake->start();
    else
        QMetaObject::invokeMethod(g_wake, "start", Qt::QueuedConnection);
}

int TApplication::PendingPosts() const
{
    return g_pendingPosts;
}

void TApplication::Finalize()
{
    if (finalized_) return;
    finalized_ = true;
    // Workers still waiting for a dialog or the main thread are let go first,
    // then joined, so none outlives the display.
    TThread::ReleaseAll();
    {
        std::lock_guard lock(g_postLock);
        g_closed = true;
        g_posts.clear();
    }
    delete g_wake;
    g_wake = nullptr;
    if (g_settings) {
        TSettings::Install(nullptr);
        g_settings.reset();
    }
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
    forms_.clear();
    delete g_qt;
    g_qt = nullptr;
}
