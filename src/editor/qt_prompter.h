#pragma once
#include "core/prompter.h"

// Message boxes for the program with windows.
class QtPrompter : public Prompter {
public:
    void message(const QString& caption, const QString& text) override;
    Answer retryCancel(const QString& caption, const QString& text) override;
    Answer yesNo(const QString& caption, const QString& text) override;
    Answer yesNoCancel(const QString& caption, const QString& text) override;
    int chooseItem(const QString& caption, const QStringList& items) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial) override;
};
