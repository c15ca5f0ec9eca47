/*
 * Sends the run's output to standard output, noting any write or flush that failed, and shares one
 * output among the run, its deadline alarm and its crash guard under one recursive lock. Once the
 * answer begins, the alarm is withdrawn and dropped and the guard is told; an alarm set after that
 * is refused, and a guard set after that is told at once.
 */
#include "platform/output_sink.h"

#include "platform/crash_guard.h"
#include "platform/deadline.h"
#include "platform/process.h"

namespace trevalunda::platform {

void StandardOutputSink::Write(std::string_view text) {
    if (!WriteStandardOutput(text)) {
        failed_ = true;
    }
}

void StandardOutputSink::Flush() {
    if (!FlushStandardOutput()) {
        failed_ = true;
    }
}

void SharedOutput::AnswerBy(DeadlineAlarm* alarm) {
    const RecursiveMutexLock hold(mutex_);
    // Once the answer has begun, no alarm may replace it, so a later alarm is dropped.
    alarm_ = answerBegun_ ? nullptr : alarm;
}

void SharedOutput::GuardedBy(CrashGuard* guard) {
    const RecursiveMutexLock hold(mutex_);
    guard_ = guard;
    if (guard_ != nullptr && answerBegun_) {
        guard_->AnswerBegins();
    }
}

void SharedOutput::Write(std::string_view text) {
    const RecursiveMutexLock hold(mutex_);
    const AlarmHoldOff alarmWaits(alarm_);
    const CrashGuardHoldOff guardWaits(guard_);
    target_.Write(text);
    if (alarm_ != nullptr || guard_ != nullptr) {
        target_.Flush();
    }
}

void SharedOutput::Flush() {
    const RecursiveMutexLock hold(mutex_);
    const AlarmHoldOff alarmWaits(alarm_);
    const CrashGuardHoldOff guardWaits(guard_);
    target_.Flush();
}

OutputHold SharedOutput::BeginAnswer() {
    // The returned hold takes the lock first, and the recursive mutex lets the scoped lock below
    // take it again.
    OutputHold answer(mutex_);  // kept by the caller
    const RecursiveMutexLock hold(mutex_);
    answerBegun_ = true;
    if (alarm_ != nullptr) {
        alarm_->Withdraw();
        alarm_ = nullptr;
    }
    if (guard_ != nullptr) {
        guard_->AnswerBegins();
    }
    return answer;
}

OutputHold SharedOutput::TakeOver(bool& runAnswers) {
    OutputHold answer(mutex_);  // kept by the caller
    const RecursiveMutexLock hold(mutex_);
    // This is read before being set, so the caller learns whether the run began its answer before
    // this call.
    runAnswers = answerBegun_;
    answerBegun_ = true;
    if (guard_ != nullptr) {
        guard_->AnswerBegins();
    }
    return answer;
}

}  // namespace trevalunda::platform
