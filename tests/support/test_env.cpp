#include "support/test_env.h"

#include <QDir>
#include <QFile>

QString TestDataPath(const QString& name)
{
    return QDir(QStringLiteral(TAGORA_SOURCE_DIR "/tests/data")).filePath(name);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

ScopedProgramHome::ScopedProgramHome() : m_previous(qgetenv("TAGORA_HOME"))
{
    qputenv("TAGORA_HOME", m_dir.path().toLocal8Bit());
}

ScopedProgramHome::~ScopedProgramHome()
{
    if (m_previous.isNull())
        qunsetenv("TAGORA_HOME");
    else
        qputenv("TAGORA_HOME", m_previous);
}

QString ScopedProgramHome::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

Answer RecordingPrompter::next()
{
    if (answers.empty())
        return defaultAnswer;
    Answer a = answers.front();
    answers.erase(answers.begin());
    return a;
}

void RecordingPrompter::message(const QString& caption, const QString& text)
{
    prompts.push_back({QStringLiteral("message"), caption, text});
}

Answer RecordingPrompter::retryCancel(const QString& caption, const QString& text)
{
    prompts.push_back({QStringLiteral("retryCancel"), caption, text});
    return next();
}

Answer RecordingPrompter::yesNo(const QString& caption, const QString& text)
{
    prompts.push_back({QStringLiteral("yesNo"), caption, text});
    return next();
}

Answer RecordingPrompter::yesNoCancel(const QString& caption, const QString& text)
{
    prompts.push_back({QStringLiteral("yesNoCancel"), caption, text});
    return next();
}

int RecordingPrompter::chooseItem(const QString& caption, const QStringList& items)
{
    prompts.push_back({QStringLiteral("chooseItem"), caption, items.join(QLatin1Char('\n'))});
    if (choices.empty())
        return items.isEmpty() ? -1 : 0;
    int c = choices.front();
    choices.erase(choices.begin());
    return c;
}

std::optional<QString> RecordingPrompter::inputText(const QString& caption, const QString& prompt, const QString& initial)
{
    prompts.push_back({QStringLiteral("inputText"), caption, prompt});
    if (texts.empty())
        return std::nullopt;
    std::optional<QString> t = texts.front();
    texts.erase(texts.begin());
    return t;
}

ScopedRecordingPrompter::ScopedRecordingPrompter() : m_rec(std::make_shared<RecordingPrompter>())
{
    m_previous = InstallPrompter(m_rec);
}

ScopedRecordingPrompter::~ScopedRecordingPrompter()
{
    InstallPrompter(m_previous);
}
