#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <vector>

#include "TAutomation.h"

class TComponent;

// Runs a script of user actions and queries against the program in place of
// its message loop, and answers the program's boxes. See README.md.
class TDriver : public TAutomation {
  public:
    explicit TDriver(std::istream &Script);

    void Run() override;
    int QuestionBox(const String &Text, const String &Caption, int Flags) override;
    void InformationBox(const String &Caption, const String &Text) override;
    void ErrorBox(const String &Caption, const String &Text) override;
    void DuringWork() override;

    int ExitCode() const { return exitCode_; }

    // Every form a script line can take, one a line: "command USAGE" or
    // "query USAGE", in the order of the command table.
    static std::vector<String> Usages();

  private:
    struct TFault {
        int Code;
        String Reason;
    };

    // One script line, its arguments split and checked against the command's usage.
    class TLine {
      public:
        TLine(TDriver &Driver, const String &Text, const String &Command)
            : Driver(Driver), Text(Text), Command(Command)
        {
        }

        TDriver &Driver;
        const String Text;    // the line, without a leading "nowait "
        const String Command; // its first word
        std::vector<String> Args;

        const String &Word(std::size_t Index) const { return Args.at(Index); }
        int Int(std::size_t Index) const;
        std::vector<String> Paths(std::size_t Index) const; // split at '|'
        TComponent *Find(std::size_t Index) const;          // null when unknown
        // The named component as a T; throws when it is unknown or of another kind.
        template <class T> T *Object(std::size_t Index) const;
        [[noreturn]] void Fail(const String &Reason) const { throw TFault{2, Reason}; }
    };

    enum TKind {
        kDirect, // done by the driver itself, between the program's messages
        kAction, // a user's action, posted to the program; prints "ignored" when refused
        kQuery   // posted to the program; prints the line and the value
    };

    // The call a line performs. Compiling it resolves names and checks the
    // arguments (and throws TFault); running it does the work.
    using TStep = std::function<void()>;
    struct TCommand {
        String Name;
        String Arguments; // the usage's placeholders, as the README writes them
        TKind Kind;
        std::function<TStep(const TLine &)> Compile;
    };
    static const std::vector<TCommand> &Commands();
    static void Split(const TCommand &Command, const String &Rest, TLine &Line);

    std::istream &script_;
    std::deque<int> answers_;
    // Lines kept with "inload" for the next load that shows its progress.
    std::deque<std::pair<String, TStep>> inLoad_;
    int exitCode_ = 0;
};
