#pragma once
// Two unattended prints of the same label at the same time would both start
// from the counters stored in the file and print the same serial numbers.
// A run holds this lock from opening the label until its counters are
// stored; a second run waits for it.
#include <QString>

class LabelRunLock {
public:
    // Blocks until no other process of this user prints the label at `path`.
    explicit LabelRunLock(const QString& path);
    ~LabelRunLock();
    LabelRunLock(const LabelRunLock&) = delete;
    LabelRunLock& operator=(const LabelRunLock&) = delete;

private:
    int m_fd = -1;
};
