#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "base/mutex.h"

namespace trevalunda::platform {

// While it lives, no other thread writes to the output.
using OutputHold = std::unique_lock<RecursiveMutex>;

// Where the sensor's output goes: standard output in the program, a string in tests.
class OutputSink {
  public:
    virtual ~OutputSink() = default;
    virtual void Write(std::string_view text) = 0;
    virtual void Flush() {}
    // Keeps other threads from writing until the hold ends: for pieces that must go out
    // together with what the run notes about them.
    virtual OutputHold Hold() { return {}; }
    // The run's answer begins: what follows is its last output, which no other thread may
    // replace any more.
    virtual OutputHold BeginAnswer() { return {}; }
    // True once a write or a flush failed: the output did not arrive whole.
    virtual bool Failed() const { return false; }
};

class StandardOutputSink final : public OutputSink {
  public:
    void Write(std::string_view text) override;
    void Flush() override;
    bool Failed() const override { return failed_; }

  private:
    bool failed_ = false;
};

class StringSink final : public OutputSink {
  public:
    void Write(std::string_view text) override { text_ += text; }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

class CrashGuard;
class DeadlineAlarm;

// An output that the run shares with its deadline, which may answer in the run's place: a
// thread of its own or the deadline alarm; and with the crash guard, which answers when a
// library crashes. Each write goes out whole under one lock, so a piece is never interleaved;
// with the alarm or the guard, each write also holds them off and goes out at once, so that
// nothing of the run's waits in a buffer when they write their answer.
class SharedOutput final : public OutputSink {
  public:
    explicit SharedOutput(OutputSink& target) : target_(target) {}

    // The alarm that answers at the deadline from now on; the run's answer withdraws its.
    void AnswerBy(DeadlineAlarm* alarm);
    // The crash guard that answers for this output from now on; the run's answer withdraws it.
    void GuardedBy(CrashGuard* guard);

    void Write(std::string_view text) override;
    void Flush() override;
    OutputHold Hold() override { return OutputHold(mutex_); }
    OutputHold BeginAnswer() override;
    bool Failed() const override { return target_.Failed(); }

    // Holds the output for an answer in the run's place; `runAnswers` tells whether the run
    // has begun its own answer already (then nothing may be written).
    OutputHold TakeOver(bool& runAnswers);

  private:
    OutputSink& target_;
    // The output's own lock: each write, each hold and the answer's beginning take it. A thread
    // that holds it may take it again (a hold, then a write).
    RecursiveMutex mutex_;
    bool answerBegun_ GUARDED_BY(mutex_) = false;
    DeadlineAlarm* alarm_ GUARDED_BY(mutex_) = nullptr;
    CrashGuard* guard_ GUARDED_BY(mutex_) = nullptr;
};

}  // namespace trevalunda::platform
