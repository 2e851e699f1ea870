#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "TObject.h"

// A thread object. Created running, it starts at the main thread's next
// message processing (once the object is fully constructed); an exception that
// escapes Execute ends the thread silently and is kept.
class TThread : public TObject {
  public:
    enum TState { tsCreated, tsRunning, tsInDialog, tsSynchronizing, tsFinished };

    explicit TThread(bool CreateSuspended);
    ~TThread() override;

    // Starts a thread created suspended (or one whose start is still queued).
    void Start();
    void WaitFor();
    bool Finished() const { return state_ == tsFinished; }
    TState State() const { return state_; }
    std::exception_ptr FatalException() const { return fatal_; }

    // The thread object the calling thread runs, or null on the main thread.
    static TThread *Current();
    // Set while the thread waits for a user's answer (a dialog is showing).
    void SetWaitingOnUser(bool Waiting) { state_ = Waiting ? tsInDialog : tsRunning; }

    // Every thread object made so far that has not finished.
    static int Unsettled();
    // Joins and releases every thread object; used once, at exit.
    static void ReleaseAll();

  protected:
    virtual void Execute() = 0;

    // Runs Method on the main thread at its next message processing and waits
    // for it; an exception it raises is raised again here.
    void Synchronize(const std::function<void()> &Method);
    template <class T> void Synchronize(void (T::*Method)())
    {
        T *self = static_cast<T *>(this);
        Synchronize(std::function<void()>([self, Method] { (self->*Method)(); }));
    }

  private:
    void ThreadMain();

    std::thread thread_;
    std::atomic<TState> state_{tsCreated};
    std::exception_ptr fatal_;
    const bool started_;
};
