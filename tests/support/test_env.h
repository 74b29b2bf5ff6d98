#pragma once
// Shared test helpers: a private program folder per test and a prompter that
// records what the code under test told or asked the operator.
#include "core/prompter.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Path of a file under tests/data in the source tree.
QString TestDataPath(const QString& name);

// The bytes of the file at `path`; empty when it cannot be read.
QByteArray ReadAll(const QString& path);
// Replaces the file at `path` with `bytes`; a failed test when it cannot.
void WriteAll(const QString& path, const QByteArray& bytes);

// Points TAGORA_HOME at a fresh temporary folder for the lifetime of the
// object and restores the previous value afterwards.
class ScopedProgramHome {
public:
    ScopedProgramHome();
    ~ScopedProgramHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

struct RecordedPrompt {
    QString kind;  // "message", "retryCancel", "yesNo", "yesNoCancel", "chooseItem"
    QString caption;
    QString text;
};

// Records every prompt and answers from a queue (then from the defaults).
class RecordingPrompter : public Prompter {
public:
    std::vector<RecordedPrompt> prompts;
    std::vector<Answer> answers;       // consumed front to back by the questions
    std::vector<int> choices;          // consumed by chooseItem
    std::vector<std::optional<QString>> texts;  // consumed by inputText; then cancelled
    Answer defaultAnswer = Answer::Cancel;
    bool operatorPresent = true;  // false: answers as a print without an operator

    void message(const QString& caption, const QString& text) override;
    Answer retryCancel(const QString& caption, const QString& text) override;
    Answer yesNo(const QString& caption, const QString& text) override;
    Answer yesNoCancel(const QString& caption, const QString& text) override;
    int chooseItem(const QString& caption, const QStringList& items) override;
    // Recorded with the prompt as its text.
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial) override;
    bool hasOperator() const override { return operatorPresent; }

private:
    Answer next();
};

// Installs a RecordingPrompter for the lifetime of the object.
class ScopedRecordingPrompter {
public:
    ScopedRecordingPrompter();
    ~ScopedRecordingPrompter();
    RecordingPrompter& operator*() { return *m_rec; }
    RecordingPrompter* operator->() { return m_rec.get(); }

private:
    std::shared_ptr<RecordingPrompter> m_rec;
    std::shared_ptr<Prompter> m_previous;
};

// A test fixture with its own program folder.
class HomeTest : public ::testing::Test {
protected:
    ScopedProgramHome home;
};
