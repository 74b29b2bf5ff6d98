#pragma once
// Recovery copies of changed labels, so that a crash or a killed designer
// costs at most the last minute of work.
//
// The copies live in "recovery" in the program folder: the program folder
// is chosen to be writable (it falls back to the user's own folder when the
// program's folder is not), it already holds the settings and the new
// labels, and a test or a second station that sets its own program folder
// gets its own copies with it.
//
// Every running designer keeps its copies in a folder of its own, held by
// a lock file while it runs. A folder whose lock is free at start belongs
// to a designer that did not close its labels: a clean close removes a
// label's copy, so whatever copy is still there is work that was lost.
// A second designer running at the same time never sees the first one's
// copies as left over.
//
// A copy is one file written atomically: a header line (JSON: the
// original's path, whether it was ever saved, when the copy was written)
// and then the label in the record format.
#include <QDateTime>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QLockFile;
class TLabel;

// A copy left by a designer that did not close its labels.
struct RecoveryCopy {
    QString copyPath;
    QString originalPath;  // for a label never saved: the name it was given
    bool neverSaved = false;
    QDateTime writtenAt;  // local time
};

// The question at start: Yes opens the copy, No deletes it.
QString RecoveryQuestion(const RecoveryCopy& copy);
// The status-line note when a label's copy could not be written.
QString RecoveryWriteFailure(const TLabel& label, const QString& reason);
// The message when a copy the operator wanted back cannot be read; the
// copy is kept.
QString RecoveryReadFailure(const RecoveryCopy& copy, const QString& reason);

class RecoveryStore {
public:
    explicit RecoveryStore(QString folder = DefaultFolder());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    static QString DefaultFolder();

    // Replaces the label's copy with its present state. False, with the
    // reason, when it could not be written; the previous copy then stays.
    bool Write(const TLabel& label, QString* error);
    // The label closed cleanly or was saved: its copy goes.
    void Remove(const TLabel& label);
    // Empty when the label has no copy.
    QString CopyPath(const TLabel& label) const;

    // The copies of every designer that ended without closing its labels,
    // oldest first. They are taken over by this designer, so that a second
    // start does not offer them again while this one decides.
    std::vector<RecoveryCopy> TakeLeftovers();
    // The copy as a changed label named like its original, so that Save
    // writes the original; from then on the copy is that label's. Null,
    // with the reason, when the copy cannot be read.
    std::unique_ptr<TLabel> Restore(const RecoveryCopy& copy, QString* error);
    void Discard(const RecoveryCopy& copy);

private:
    bool ClaimSession(QString* error);
    QString NewCopyPath();

    QString m_root;
    QString m_session;  // empty until the first copy is written
    std::unique_ptr<QLockFile> m_lock;
    std::map<const TLabel*, QString> m_copies;
    int m_nextCopy = 0;
};
