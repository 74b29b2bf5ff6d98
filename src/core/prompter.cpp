#include "core/prompter.h"

#include <cstdio>

namespace {
std::shared_ptr<Prompter>& Slot()
{
    static std::shared_ptr<Prompter> current = std::make_shared<HeadlessPrompter>();
    return current;
}

void ToStderr(const QString& caption, const QString& text)
{
    QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
    line.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}
}  // namespace

std::optional<QString> Prompter::inputText(const QString& caption, const QString& prompt, const QString& initial)
{
    return std::nullopt;
}

Prompter& CurrentPrompter()
{
    return *Slot();
}

std::shared_ptr<Prompter> InstallPrompter(std::shared_ptr<Prompter> prompter)
{
    std::shared_ptr<Prompter> previous = Slot();
    Slot() = prompter ? std::move(prompter) : std::make_shared<HeadlessPrompter>();
    return previous;
}

void HeadlessPrompter::message(const QString& caption, const QString& text)
{
    ToStderr(caption, text);
}

Answer HeadlessPrompter::retryCancel(const QString& caption, const QString& text)
{
    ToStderr(caption, text);
    return Answer::Cancel;
}

Answer HeadlessPrompter::yesNo(const QString& caption, const QString& text)
{
    ToStderr(caption, text);
    return Answer::No;
}

Answer HeadlessPrompter::yesNoCancel(const QString& caption, const QString& text)
{
    ToStderr(caption, text);
    return m_ync;
}

int HeadlessPrompter::chooseItem(const QString& caption, const QStringList& items)
{
    // Without an operator the first entry is the only sensible choice.
    return items.isEmpty() ? -1 : 0;
}
