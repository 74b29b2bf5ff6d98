#include "data/scale_frame.h"

#include "core/ini_file.h"

#include <cstdlib>

ScaleFrameRules ScaleFrameRules::Read()
{
    const TIniFile ini = TIniFile::Program();
    const QString s = QStringLiteral("Scales");
    return {ini.ReadInteger(s, QStringLiteral("FirstChar"), 0), ini.ReadInteger(s, QStringLiteral("LastChar"), 0),
            ini.ReadString(s, QStringLiteral("ResultMustContain"), QStringLiteral("g"))};
}

std::optional<QString> WeightBeforeGram(const QString& frame)
{
    const qsizetype g = frame.indexOf(QLatin1Char('g'));
    if (g < 0)
        return std::nullopt;
    qsizetype end = g - 1;
    while (end >= 0 && !frame[end].isDigit())
        --end;
    if (end < 0)
        return std::nullopt;
    qsizetype start = end;
    while (start > 0 && (frame[start - 1].isDigit() || frame[start - 1] == QLatin1Char('.')))
        --start;
    return frame.mid(start, end - start + 1);
}

std::optional<QString> ParseScaleFrame(const QString& frame, const ScaleFrameRules& rules)
{
    // An empty requirement lets every frame through rather than none.
    if (!rules.mustContain.isEmpty() && !frame.contains(rules.mustContain))
        return std::nullopt;
    if (rules.firstChar == 0)
        return WeightBeforeGram(frame);
    const qsizetype start = frame.size() - rules.firstChar;
    const qsizetype length = std::abs(rules.lastChar - rules.firstChar) + 1;
    if (start < 0 || start >= frame.size())
        return std::nullopt;
    const QString weight = frame.mid(start, length);
    if (weight.trimmed().isEmpty())
        return std::nullopt;
    return weight;
}
