// The display adapter's services, on the offscreen platform.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Exception.h"
#include "NumberText.h"
#include "TApplication.h"
#include "TAutomation.h"
#include "TBitBtn.h"
#include "TCheckBox.h"
#include "TEdit.h"
#include "TForm.h"
#include "TMemorySettings.h"
#include "TOpenDialog.h"
#include "TSettings.h"
#include "TShell.h"
#include "TThread.h"
#include "TTimer.h"
#include "TUserInput.h"

namespace {

class TRecorder : public TAutomation {
  public:
    void Run() override {}
    int QuestionBox(const String &Text, const String &, int) override
    {
        Questions.push_back(Text);
        return IDOK;
    }
    void InformationBox(const String &Caption, const String &Text) override
    {
        Informations.push_back(Caption + ": " + Text);
    }
    void ErrorBox(const String &Caption, const String &Text) override
    {
        Errors.push_back(Caption + ": " + Text);
    }
    std::vector<String> Questions, Informations, Errors;
};

TRecorder &Recorder()
{
    static TRecorder recorder;
    return recorder;
}

bool LocaleInstalled(const char *Name)
{
    const locale_t locale = newlocale(LC_NUMERIC_MASK, Name, locale_t{});
    if (locale) freelocale(locale);
    return locale != locale_t{};
}

class TTestForm : public TForm {
  public:
    TBitBtn *Button = nullptr;
    TCheckBox *Box = nullptr;
    TEdit *Edit = nullptr;
    int Clicks = 0, BoxClicks = 0;

    explicit TTestForm(TComponent *Owner) : TForm(Owner)
    {
        Publish("Button", Button);
        Publish("Box", Box);
        Publish("Edit", Edit);
        Publish("ButtonClick", &TTestForm::ButtonClick);
        Publish("BoxClick", &TTestForm::BoxClick);
        Publish("Closing", &TTestForm::Closing);
    }
    void ButtonClick(TObject *)
    {
        ++Clicks;
        if (String(Edit->Text) == "fail") throw EConvertError("'fail' is not a valid floating point value");
    }
    void BoxClick(TObject *) { ++BoxClicks; }
    void Closing(TObject *, TCloseAction &) {}
};

const char *const GoodLayout = R"(object TestForm: TTestForm
  Caption = "测试"
  ClientWidth = 100
  ClientHeight = 50
  object Button: TBitBtn
    Caption = "Go"
    Left = 0
    Top = 0
    Width = 40
    Height = 20
    OnClick = ButtonClick
  end
  object Box: TCheckBox
    Left = 50
    Top = 0
    Width = 40
    Height = 20
    OnClick = BoxClick
  end
  object Edit: TEdit
    Left = 0
    Top = 25
    Width = 40
    Height = 20
  end
end
)";

class FrameworkTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        TApplication::InstallAutomation(&Recorder());
        Application->Initialize();
        Application->Title = "Tarnell";
    }
    void SetUp() override
    {
        Recorder().Errors.clear();
        Recorder().Questions.clear();
        Recorder().Informations.clear();
        form = new TTestForm(Application);
        form->LoadStoredLayout("test.form", GoodLayout);
        form->Show();
    }
    void TearDown() override { delete form; }
    TTestForm *form = nullptr;
};

TEST_F(FrameworkTest, LayoutBuildsControlsAndBindsHandlers)
{
    EXPECT_EQ(String(form->Caption), "测试");
    ASSERT_NE(form->Button, nullptr);
    EXPECT_EQ(String(form->Button->Caption), "Go");
    EXPECT_EQ(form->Button->GetWidth(), 40);
    form->Button->Click();
    EXPECT_EQ(form->Clicks, 1);
}

TEST_F(FrameworkTest, LayoutFaultsNameResourceAndLine)
{
    struct TCase {
        const char *Layout;
        const char *Expected;
    };
    const TCase cases[] = {
        {"object TestForm: TTestForm\n  object Button: TBitBtn\n    OnClick = Missing\n  end\nend\n",
         "bad.form:3: unknown event handler Missing"},
        {"object TestForm: TTestForm\n  object Button: TSlider\n  end\nend\n",
         "bad.form:2: unknown control kind TSlider"},
        {"object TestForm: TTestForm\n  object Button: TBitBtn\n    Colour = 3\n  end\nend\n",
         "bad.form:3: unknown property Colour"},
        {"object TestForm: TTestForm\n  object Button: TEdit\n  end\nend\n",
         "bad.form:2: Button is not of the kind"},
        {"object TestForm: TTestForm\n  object Button: TBitBtn\n    OnClick = Closing\n  end\nend\n",
         "bad.form:3: Closing does not fit OnClick"},
        {"object TestForm: TTestForm\n  object Button: TBitBtn\n  end\n",
         "bad.form:1: object 'TestForm' has no 'end'"},
        {"object TestForm: TTestForm\n  object Button: TBitBtn\n    Left = 1x\n  end\nend\n",
         "bad.form:3: Left needs a whole number, not '1x'"},
        {"object TestForm: TTestForm\n  object Button: TBitBtn\n  end\nend\n",
         "bad.form: the layout has no Box"},
        {"object TestForm: TTestForm\n  BorderStyle = bsRound\nend\n",
         "bad.form:2: unknown border style bsRound"},
        {"object TestForm: TTestForm\n  BorderIcons = [biSystemMenu, biHelp]\nend\n",
         "bad.form:2: unknown border icon biHelp"},
        {"object TestForm: TTestForm\n  FormStyle = fsMDIChild\nend\n",
         "bad.form:2: unknown form style fsMDIChild"},
        {"object TestForm: TTestForm\n  Color = clRed\nend\n", "bad.form:2: unsupported form colour clRed"},
        {"object TestForm: TTestForm\n  Scaled = yes\nend\n",
         "bad.form:2: Scaled needs true or false, not 'yes'"},
        {"object TestForm: TTestForm\n  PixelsPerInch = many\nend\n",
         "bad.form:2: PixelsPerInch needs a whole number, not 'many'"},
        {"object TestForm: TTestForm\n  Colour = clRed\nend\n",
         "bad.form:2: unknown property Colour of TestForm"},
        {"object TestForm: TTestForm\n  object Edit: TEdit\n    ImeMode = imOpen\n  end\nend\n",
         "bad.form:3: unsupported input method mode imOpen"},
        {"object TestForm: TTestForm\n  object Box: TCheckBox\n    Checked = yes\n  end\nend\n",
         "bad.form:3: Checked needs true or false, not 'yes'"},
        {"object TestForm: TTestForm\n  object Edit: TEdit\n    Visible = 1\n  end\nend\n",
         "bad.form:3: Visible needs true or false, not '1'"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Layout);
        TTestForm bad(Application);
        try {
            bad.LoadStoredLayout("bad.form", c.Layout);
            ADD_FAILURE() << "no error";
        } catch (const Exception &E) {
            EXPECT_NE(E.Message.find(c.Expected), String::npos) << E.Message;
        }
    }
}

// A form that declares nothing, for layouts of the form's own properties.
class TBareForm : public TForm {
  public:
    using TForm::TForm;
};

TEST_F(FrameworkTest, StoredFormPropertiesTakeEffect)
{
    struct TCase {
        const char *Items;
        bool CloseButton;
        int Left, Top, Width, Height;
    };
    const TCase cases[] = {
        {"Left = 7\n  Top = 9\n  ClientWidth = 120\n  ClientHeight = 30\n", true, 7, 9, 120, 30},
        {"BorderIcons = [biMinimize]\n  ClientWidth = 60\n  ClientHeight = 20\n", false, 0, 0, 60, 20},
        {"BorderIcons = [biMinimize, biSystemMenu]\n  BorderStyle = bsToolWindow\n  ClientWidth = 60\n"
         "  ClientHeight = 20\n",
         true, 0, 0, 60, 20},
        // The window wraps its controls, whatever client size is stored.
        {"AutoSize = true\n  ClientWidth = 500\n  ClientHeight = 500\n  object B: TBitBtn\n    Left = 10\n"
         "    Top = 5\n    Width = 30\n    Height = 25\n  end\n",
         true, 0, 0, 40, 30},
        // Checked, then without effect.
        {"Width = 999\n  Height = 999\n  Scaled = false\n  Visible = true\n  Menu = MainMenu1\n"
         "  ClientWidth = 50\n  ClientHeight = 40\n",
         true, 0, 0, 50, 40},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Items);
        TBareForm bare(Application);
        bare.LoadStoredLayout("bare.form",
                              (String("object Bare: TBareForm\n  ") + c.Items + "end\n").c_str());
        EXPECT_EQ(bare.HasCloseButton(), c.CloseButton);
        EXPECT_EQ(bare.GetLeft(), c.Left);
        EXPECT_EQ(bare.GetTop(), c.Top);
        EXPECT_EQ(bare.GetWidth(), c.Width);
        EXPECT_EQ(bare.GetHeight(), c.Height);
        EXPECT_FALSE(bare.Visible) << "a stored Visible shows nothing";
    }
}

TEST_F(FrameworkTest, CheckBoxClickRunsOnEveryChangeOnly)
{
    form->Box->Checked = true;
    EXPECT_EQ(form->BoxClicks, 1);
    form->Box->Checked = true;
    EXPECT_EQ(form->BoxClicks, 1);
    ASSERT_TRUE(TUserInput::Toggle(form->Box));
    EXPECT_FALSE(form->Box->Checked);
    EXPECT_EQ(form->BoxClicks, 2);
}

TEST_F(FrameworkTest, StoredCheckedStateRunsNoClick)
{
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        String layout = GoodLayout;
        const String bound = "OnClick = BoxClick\n";
        layout.insert(layout.find(bound) + bound.size(),
                      String("    Checked = ") + (checked ? "true" : "false") + "\n");
        TTestForm stored(Application);
        stored.LoadStoredLayout("stored.form", layout.c_str());
        EXPECT_EQ(bool(stored.Box->Checked), checked);
        EXPECT_EQ(stored.BoxClicks, 0);
        stored.Box->Checked = !checked;
        EXPECT_EQ(stored.BoxClicks, 1);
    }
}

TEST_F(FrameworkTest, DisabledControlsIgnoreTheUserButNotCode)
{
    form->Button->Enabled = false;
    EXPECT_FALSE(TUserInput::Click(form->Button));
    EXPECT_EQ(form->Clicks, 0);
    form->Button->Click();
    EXPECT_EQ(form->Clicks, 1);
    form->Button->Enabled = true;
    form->Enabled = false;
    EXPECT_FALSE(TUserInput::Click(form->Button)) << "a disabled window takes no clicks";
    form->Enabled = true;
    EXPECT_TRUE(TUserInput::Click(form->Button));
    EXPECT_EQ(form->Clicks, 2);
}

TEST_F(FrameworkTest, AnErrorLeavingAHandlerIsShownAndTheProgramGoesOn)
{
    form->Edit->Text = "fail";
    ASSERT_TRUE(TUserInput::Click(form->Button));
    ASSERT_EQ(Recorder().Errors.size(), 1u);
    EXPECT_EQ(Recorder().Errors[0], "Tarnell: 'fail' is not a valid floating point value.");
    form->Edit->Text = "ok";
    EXPECT_TRUE(TUserInput::Click(form->Button));
    EXPECT_EQ(form->Clicks, 2);
    EXPECT_EQ(Recorder().Errors.size(), 1u);
}

TEST_F(FrameworkTest, OnlyABoxWithCancelAsksTheScriptForAnAnswer)
{
    const struct {
        int Flags;
        bool Question;
    } cases[] = {
        {MB_OK, false},
        {MB_OK | MB_ICONSTOP, false},
        {MB_OKCANCEL, true},
        {MB_OKCANCEL | MB_ICONSTOP, true},
    };
    for (const auto &c : cases) {
        Recorder().Questions.clear();
        Recorder().Informations.clear();
        const int answer = Application->MessageBox("text", "caption", c.Flags);
        EXPECT_EQ(Recorder().Questions.size(), c.Question ? 1u : 0u) << "flags " << c.Flags;
        EXPECT_EQ(Recorder().Informations.size(), c.Question ? 0u : 1u) << "flags " << c.Flags;
        if (!c.Question) {
            EXPECT_EQ(answer, IDOK) << "flags " << c.Flags;
            EXPECT_EQ(Recorder().Informations[0], "caption: text") << "flags " << c.Flags;
        }
    }
}

TEST_F(FrameworkTest, KeysReachTheFormsHandlersByName)
{
    std::vector<String> seen;
    form->AddKeyHandler([&](const String &Keys) {
        seen.push_back(Keys);
        return false;
    });
    struct TCase {
        const char *Sent, *Seen;
    };
    // Shift with a symbol is named by the symbol: the user reads + off the key.
    const TCase cases[] = {{"Home", "Home"},
                           {"Alt+Left", "Alt+Left"},
                           {"Shift+Up", "Shift+Up"},
                           {"Ctrl+0", "Ctrl+0"},
                           {"F5", "F5"},
                           {"Ctrl+R", "Ctrl+R"},
                           {"Ctrl+C", "Ctrl+C"},
                           {"+", "+"},
                           {"Shift++", "+"},
                           {"-", "-"},
                           {"A", "A"},
                           {"Shift+A", "Shift+A"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Sent);
        seen.clear();
        ASSERT_TRUE(TUserInput::KeysValid(c.Sent));
        ASSERT_TRUE(TUserInput::Key(form, c.Sent));
        ASSERT_EQ(seen.size(), 1u) << "each key reaches the handlers once";
        EXPECT_EQ(seen[0], c.Seen);
    }
    seen.clear();
    ASSERT_TRUE(TUserInput::Key(form, "Left, Right"));
    EXPECT_EQ(seen, (std::vector<String>{"Left", "Right"}));
    for (const char *bad : {"", "Ctrl+Nothing", "Frobnicate"})
        EXPECT_FALSE(TUserInput::KeysValid(bad)) << bad;
}

TEST_F(FrameworkTest, AKeyNobodyTakesGoesOnToTheFocusedControl)
{
    bool take = false;
    form->AddKeyHandler([&](const String &Keys) { return take && Keys == "Backspace"; });
    ASSERT_TRUE(TUserInput::Type(form->Edit, "abc"));
    ASSERT_TRUE(TUserInput::Key(form, "Backspace"));
    EXPECT_EQ(String(form->Edit->Text), "ab");
    take = true;
    ASSERT_TRUE(TUserInput::Key(form, "Backspace"));
    EXPECT_EQ(String(form->Edit->Text), "ab") << "a taken key does not reach the edit";
}

TEST_F(FrameworkTest, KeyHandlersAreAskedInTurnAndErrorsAreShown)
{
    std::vector<String> order;
    form->AddKeyHandler([&](const String &Keys) {
        order.push_back("first " + Keys);
        return Keys == "F1";
    });
    form->AddKeyHandler([&](const String &Keys) -> bool {
        order.push_back("second " + Keys);
        throw EConvertError("'x' is not a valid integer value");
    });
    ASSERT_TRUE(TUserInput::Key(form, "F1"));
    ASSERT_TRUE(TUserInput::Key(form, "F2"));
    EXPECT_EQ(order, (std::vector<String>{"first F1", "first F2", "second F2"}));
    ASSERT_EQ(Recorder().Errors.size(), 1u);
    EXPECT_EQ(Recorder().Errors[0], "Tarnell: 'x' is not a valid integer value.");
    form->Enabled = false;
    EXPECT_FALSE(TUserInput::Key(form, "F1")) << "a disabled window takes no keys";
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(FrameworkTest, ProgrammaticClickPassesErrorsToItsCaller)
{
    form->Edit->Text = "fail";
    EXPECT_THROW(form->Button->Click(), EConvertError);
    EXPECT_TRUE(Recorder().Errors.empty());
}

class TProbeThread : public TThread {
  public:
    explicit TProbeThread(bool Throw) : TThread(false), throw_(Throw) {}
    std::atomic<bool> OnMain{false};
    std::atomic<bool> SawError{false};

  protected:
    void Execute() override
    {
        try {
            Synchronize([this] {
                OnMain = Application->InMainThread();
                if (throw_) throw EOverflow();
            });
        } catch (const EOverflow &) {
            SawError = true;
        }
        throw Exception("escapes Execute");
    }

  private:
    bool throw_;
};

TEST_F(FrameworkTest, SynchronizeRunsOnTheMainThreadAndRaisesAgainInTheCaller)
{
    for (const bool raise : {false, true}) {
        SCOPED_TRACE(raise);
        auto *thread = new TProbeThread(raise);
        TUserInput::WaitIdle();
        thread->WaitFor();
        EXPECT_TRUE(thread->Finished());
        EXPECT_TRUE(thread->OnMain);
        EXPECT_EQ(bool(thread->SawError), raise);
        EXPECT_TRUE(thread->FatalException() != nullptr) << "the escaping exception is kept";
        EXPECT_TRUE(Recorder().Errors.empty()) << "and shown nowhere";
        delete thread;
    }
}

// A pass yields once per curve, far more often than the system is asked for
// input; the program's own queue is still run at every yield, and a system
// timer still fires among yields that come back to back.
TEST_F(FrameworkTest, EveryYieldRunsTheQueueAndTheSystemIsStillHeard)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Application->ProcessMessages();
        bool ran = false;
        Application->Post([&] { ran = true; });
        Application->ProcessMessages();
        EXPECT_TRUE(ran) << "a queued call waits for no later yield";
    }
    TTimer timer;
    int ticks = 0;
    timer.Interval = 1;
    timer.OnTimer = [&](TObject *) { ++ticks; };
    timer.Enabled = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ticks < 3 && std::chrono::steady_clock::now() < end)
        Application->ProcessMessages();
    EXPECT_GE(ticks, 3) << "yields back to back still let the system's timer through";
}

// A worker's changes to controls are queued for the main thread in order, so
// a button it disabled is disabled when its synchronized call runs.
class TOrderThread : public TThread {
  public:
    explicit TOrderThread(TBitBtn *Button) : TThread(false), button_(Button) {}
    std::atomic<int> DuringCall{-1};

  protected:
    void Execute() override
    {
        button_->Enabled = false;
        Synchronize([this] { DuringCall = button_->Enabled ? 1 : 0; });
        button_->Enabled = true;
    }

  private:
    TBitBtn *button_;
};

TEST_F(FrameworkTest, WorkerControlChangesKeepTheirOrderAroundSynchronize)
{
    auto *thread = new TOrderThread(form->Button);
    TUserInput::WaitIdle();
    thread->WaitFor();
    EXPECT_EQ(thread->DuringCall, 0);
    EXPECT_TRUE(form->Button->Enabled);
    delete thread;
}

class TDialogThread : public TThread {
  public:
    TDialogThread(TOpenDialog *Dialog) : TThread(false), dialog_(Dialog) {}
    std::atomic<int> Result{-1};

  protected:
    void Execute() override { Result = dialog_->Execute() ? 1 : 0; }

  private:
    TOpenDialog *dialog_;
};

TEST_F(FrameworkTest, FileDialogsFromWorkersAnswerInTurnWhileTheWindowStaysUsable)
{
    TOpenDialog dialog(nullptr);
    auto *first = new TDialogThread(&dialog);
    auto *second = new TDialogThread(&dialog);
    TUserInput::WaitIdle();
    ASSERT_EQ(TUserInput::OpenDialogs(), 2);
    EXPECT_TRUE(TUserInput::Click(form->Button)) << "the window is not blocked by the dialogs";
    const String path = "/tmp/tarnell-test-any-name.dat";
    ASSERT_TRUE(TUserInput::AnswerDialog(&path));
    TUserInput::WaitIdle();
    // The oldest dialog is answered; which worker opened it first is a race.
    TDialogThread *answered = first->Result == 1 ? first : second;
    TDialogThread *waiting = answered == first ? second : first;
    answered->WaitFor();
    EXPECT_EQ(answered->Result, 1);
    EXPECT_EQ(waiting->Result, -1) << "the other dialog is still open";
    EXPECT_EQ(String(dialog.FileName), path);
    ASSERT_TRUE(TUserInput::AnswerDialog(nullptr));
    TUserInput::WaitIdle();
    waiting->WaitFor();
    EXPECT_EQ(waiting->Result, 0);
    EXPECT_EQ(String(dialog.FileName), path) << "a cancelled dialog changes nothing";
    delete first;
    delete second;
}

TEST(Shell, DropQueryCutsToTheBuffer)
{
    auto *drop = new TDropFiles{{String(300, 'a'), "/second"}};
    char buffer[260];
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFile(drop, 0, buffer, sizeof buffer), 259u);
    EXPECT_EQ(String(buffer), String(259, 'a'));
    EXPECT_EQ(DragQueryFile(drop, 1, buffer, sizeof buffer), 7u);
    EXPECT_EQ(String(buffer), "/second");
    EXPECT_EQ(DragQueryFile(drop, 2, buffer, sizeof buffer), 0u);
    DragFinish(drop);
}

} // namespace

TEST(Settings, TheDesktopStoreKeepsChoicesInTheUsersConfigFolder)
{
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tarnell-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    {
        const auto store = TSettings::Desktop();
        EXPECT_TRUE(store->ReadBool("Plot/Overlay", true)) << "a first start has the defaults";
        EXPECT_FALSE(store->ReadBool("Plot/Overlay", false));
        store->WriteBool("Plot/Overlay", true);
        store->Write("Plot/Name", "图例 a=b");
    }
    const auto again = TSettings::Desktop();
    EXPECT_TRUE(again->ReadBool("Plot/Overlay", false));
    EXPECT_EQ(again->Read("Plot/Name", ""), "图例 a=b");
    EXPECT_TRUE(std::filesystem::exists(home / "Tarnell" / "Tarnell.conf"));
    {
        std::ofstream edited(home / "Tarnell" / "Tarnell.conf");
        edited << "[Plot]\nOverlay=perhaps\n";
    }
    EXPECT_TRUE(TSettings::Desktop()->ReadBool("Plot/Overlay", true))
        << "an unreadable value keeps the default";
    EXPECT_FALSE(TSettings::Desktop()->ReadBool("Plot/Overlay", false));
    std::filesystem::remove_all(home);
}

// A settings file that is no regular file: a pipe would hold the start for
// ever, and a write would replace a device (a link to /dev/null keeps a
// program from saving) with a file of settings. Each is left as it is, with a
// line on standard error, and the choice holds for the run. A link to a
// regular file is written through. Each case starts a program of its own,
// which a pipe may not hold for long.
TEST(Settings, ASettingsFileThatIsNoRegularFileIsLeftAsItIs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    namespace fs = std::filesystem;
    // The runs of each case find the folder in the environment.
    if (!std::getenv("TARNELL_TEST_SETTINGS_HOME"))
        ::setenv("TARNELL_TEST_SETTINGS_HOME",
                 (fs::temp_directory_path() / ("tarnell-odd-settings-" + std::to_string(::getpid()))).c_str(),
                 1);
    const fs::path home = std::getenv("TARNELL_TEST_SETTINGS_HOME");
    const fs::path folder = home / "Tarnell", file = folder / "Tarnell.conf", scratch = home / "scratch";
    // The device: a copy of /dev/null where the superuser may make one, else a pipe stands in for it.
    const auto device = [&] {
        const fs::path path = scratch / "null";
        if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) mkfifo(path.c_str(), 0666);
        return path;
    };
    struct TCase {
        const char *Name;
        std::function<void()> Make;
        const char *Said; // the line on standard error, "" for none
        fs::path Holds;   // the file that keeps the choice, empty for none
    };
    const String notRegular = "Tarnell.conf is not a regular file";
    const TCase cases[] = {
        {"a pipe", [&] { mkfifo(file.c_str(), 0600); }, notRegular.c_str(), {}},
        {"a link to a device", [&] { fs::create_symlink(device(), file); }, notRegular.c_str(), {}},
        {"a folder", [&] { fs::create_directory(file); }, notRegular.c_str(), {}},
        {"a link to nothing", [&] { fs::create_symlink(scratch / "none", file); }, notRegular.c_str(), {}},
        {"a link to a regular file",
         [&] {
             std::ofstream(scratch / "kept.conf") << "[Plot]\nName=before\n";
             fs::create_symlink(scratch / "kept.conf", file);
         },
         "", scratch / "kept.conf"},
        {"a pipe among the system's defaults",
         [&] {
             fs::create_directories(home / "system" / "Tarnell");
             mkfifo((home / "system" / "Tarnell" / "Tarnell.conf").c_str(), 0600);
         },
         "system/Tarnell/Tarnell.conf is not a regular file", file},
    };
    const auto kinds = [&] {
        String kinds;
        for (const auto &entry : fs::recursive_directory_iterator(home))
            kinds += entry.path().filename().string() + ":" +
                     std::to_string(int(fs::symlink_status(entry.path()).type())) + " ";
        return kinds;
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Made again by the case's own run, which starts the test anew.
        fs::remove_all(home);
        fs::create_directories(folder);
        fs::create_directories(scratch);
        c.Make();
        const String before = kinds();
        const auto run = [&] {
            alarm(20);
            ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
            ::setenv("XDG_CONFIG_DIRS", (home / "system").c_str(), 1);
            const auto store = TSettings::Desktop();
            store->Write("Plot/Name", "after");
            std::_Exit(store->Read("Plot/Name", "") == "after" ? 0 : 1);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), *c.Said ? c.Said : "^$");
        EXPECT_EQ(fs::is_symlink(fs::symlink_status(file)), String(c.Name).find("link") != String::npos);
        if (c.Holds.empty()) {
            EXPECT_EQ(kinds(), before) << "nothing under the settings' folder changed";
        } else {
            std::ifstream held(c.Holds);
            EXPECT_NE(String(std::istreambuf_iterator<char>(held), {}).find("Name=after"), String::npos)
                << c.Holds << " keeps the choice";
        }
    }
    fs::remove_all(home);
    ::unsetenv("TARNELL_TEST_SETTINGS_HOME");
}

TEST(Settings, AScriptedRunHasAStoreOfItsOwn)
{
    TApplication::InstallAutomation(&Recorder());
    Application->Initialize();
    TSettings *store = TSettings::Current();
    ASSERT_NE(store, nullptr);
    EXPECT_NE(dynamic_cast<TMemorySettings *>(store), nullptr);
    EXPECT_FALSE(store->ReadBool("Plot/Overlay", false));
}

// Start-up takes the decimal separator of the user's numeric locale for the number texts, and leaves the
// C library's numeric locale at "C" although the display library switches it to the user's. Each row
// starts a program of its own, since start-up runs once.
TEST(StartUp, TakesTheUsersSeparatorAndLeavesTheCLibraryAtC)
{
    if (!LocaleInstalled("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (tools/setup.sh makes one)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct TCase {
        const char *All, *Numeric; // null: unset
        const char *Separator;
    };
    const TCase cases[] = {
        {nullptr, nullptr, "."},         {"C", nullptr, "."},
        {"de_DE.UTF-8", nullptr, ","},   {nullptr, "de_DE.UTF-8", ","},
        {"C.UTF-8", "de_DE.UTF-8", "."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(String("LC_ALL=") + (c.All ? c.All : "(unset)") +
                     " LC_NUMERIC=" + (c.Numeric ? c.Numeric : "(unset)"));
        const auto startUp = [&c] {
            for (const auto &[name, value] : {std::pair{"LC_ALL", c.All}, std::pair{"LC_NUMERIC", c.Numeric}})
                if (value)
                    setenv(name, value, 1);
                else
                    unsetenv(name);
            unsetenv("LANG");
            TApplication::InstallAutomation(&Recorder());
            Application->Initialize();
            char printed[16];
            std::snprintf(printed, sizeof printed, "%.1f", 1.5);
            std::fprintf(stderr, "separator '%s' C library '%s' printf '%s'\n", DecimalSeparator().c_str(),
                         std::setlocale(LC_NUMERIC, nullptr), printed);
            std::_Exit(DecimalSeparator() == c.Separator &&
                               std::strcmp(std::setlocale(LC_NUMERIC, nullptr), "C") == 0 &&
                               std::strcmp(printed, "1.5") == 0
                           ? 0
                           : 1);
        };
        EXPECT_EXIT(startUp(), ::testing::ExitedWithCode(0), "");
    }
}
