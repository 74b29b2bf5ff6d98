#pragma once
// Two unattended prints of the same label at the same time would both start
// from the counters stored in the file and print the same serial numbers.
// A run holds this lock from opening the label until its counters are
// stored; another run waits for it, whoever started it and whatever its
// temporary folder.
//
// The lock is an advisory write lock on ".NAME.lock" beside the label
// (NAME being the label's file name). Whoever may write the label's folder
// - and so store its counters - may take it: the file is made writable for
// the same users as the folder. The file stays when the run ends; removing
// it would let a waiting run lock a file nobody else sees.
#include <QString>
#include <functional>

class StopFlag;

class LabelRunLock {
public:
    LabelRunLock() = default;
    ~LabelRunLock();
    LabelRunLock(const LabelRunLock&) = delete;
    LabelRunLock& operator=(const LabelRunLock&) = delete;

    enum class Outcome {
        Held,       // this run holds the lock
        Unguarded,  // no lock to be had, and none needed: this run cannot
                    // write the label's folder, so it stores no counters
        TimedOut,   // another run held it for all of `timeoutMs`
        Stopped,    // `stop` was set while waiting
        Failed,     // the lock file is not what it must be; `error` says why
    };

    // Takes the lock of the label at `labelPath`, waiting at most
    // `timeoutMs` while another run holds it. `waiting` is called once when
    // a wait begins.
    Outcome Take(const QString& labelPath, int timeoutMs, const StopFlag& stop,
                 const std::function<void()>& waiting, QString* error);

    // ".NAME.lock" in the folder of the label (symbolic links followed, so
    // every name of one label shares one lock).
    static QString LockFilePath(const QString& labelPath);

private:
    int m_fd = -1;
};
