#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Core code never opens a window. Whatever it must tell or ask the operator
// goes through the installed Prompter: message boxes in the program,
// stderr and the safe answer in hidden command-line mode, a recorder in
// tests.
enum class Answer { Ok, Cancel, Retry, Yes, No };

class Prompter {
public:
    virtual ~Prompter() = default;
    // A modal message box with an OK button; the caption is one of the
    // language texts strWarning, strError or strInformation.
    virtual void message(const QString& caption, const QString& text) = 0;
    // Port failures: Retry or Cancel.
    virtual Answer retryCancel(const QString& caption, const QString& text) = 0;
    virtual Answer yesNo(const QString& caption, const QString& text) = 0;
    virtual Answer yesNoCancel(const QString& caption, const QString& text) = 0;
    // Choose one entry of a list (a table of a database, say); -1 = cancelled.
    virtual int chooseItem(const QString& caption, const QStringList& items) = 0;
    // An input box holding one line of text, preset to `initial`; nothing
    // when cancelled. A prompter without an operator cancels.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial);
    // False when nobody reads the questions (a print from the command
    // line): a choice that only the operator can make must not be guessed.
    virtual bool hasOperator() const { return true; }
};

// The process-wide prompter. Until one is installed, a headless prompter
// answers.
Prompter& CurrentPrompter();
// Installs a prompter and returns the previous one (so tests can restore it).
std::shared_ptr<Prompter> InstallPrompter(std::shared_ptr<Prompter> prompter);

// Writes every message to stderr and answers without waiting: Cancel for
// Retry/Cancel, No for Yes/No, and the configured answer for Yes/No/Cancel.
class HeadlessPrompter : public Prompter {
public:
    explicit HeadlessPrompter(Answer yesNoCancelAnswer = Answer::No) : m_ync(yesNoCancelAnswer) {}
    void message(const QString& caption, const QString& text) override;
    Answer retryCancel(const QString& caption, const QString& text) override;
    Answer yesNo(const QString& caption, const QString& text) override;
    Answer yesNoCancel(const QString& caption, const QString& text) override;
    int chooseItem(const QString& caption, const QStringList& items) override;
    bool hasOperator() const override { return false; }

private:
    Answer m_ync;
};
