#include "printing/held_messages.h"

#include <utility>

class HeldMessages::Holder : public Prompter {
public:
    explicit Holder(std::shared_ptr<Prompter> inner) : m_inner(std::move(inner)) {}
    void message(const QString& caption, const QString& text) override { held.push_back({caption, text}); }
    // Questions are answered as before: only the prompter knows how.
    Answer retryCancel(const QString& c, const QString& t) override { return m_inner->retryCancel(c, t); }
    Answer yesNo(const QString& c, const QString& t) override { return m_inner->yesNo(c, t); }
    Answer yesNoCancel(const QString& c, const QString& t) override { return m_inner->yesNoCancel(c, t); }
    int chooseItem(const QString& c, const QStringList& items) override { return m_inner->chooseItem(c, items); }
    std::optional<QString> inputText(const QString& c, const QString& p, const QString& i) override
    {
        return m_inner->inputText(c, p, i);
    }
    bool hasOperator() const override { return m_inner->hasOperator(); }

    std::vector<std::pair<QString, QString>> held;  // caption, text

private:
    std::shared_ptr<Prompter> m_inner;
};

HeldMessages::HeldMessages()
{
    m_previous = InstallPrompter(nullptr);
    m_holder = std::make_shared<Holder>(m_previous);
    InstallPrompter(m_holder);
}

HeldMessages::~HeldMessages()
{
    InstallPrompter(m_previous);
    for (const auto& [caption, text] : m_holder->held)
        m_previous->message(caption, text);
}

QString HeldMessages::Take()
{
    QStringList texts;
    for (const auto& message : m_holder->held)
        texts << message.second;
    m_holder->held.clear();
    return texts.join(QStringLiteral("; "));
}

QString TableNotOpened(const QString& table, const QString& reason)
{
    const QString line = QStringLiteral("the table of %1 could not be opened").arg(table);
    if (reason.isEmpty())
        return line;
    QString oneLine = reason;
    oneLine.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line + QStringLiteral(": ") + oneLine;
}
