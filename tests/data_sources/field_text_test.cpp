// How field values read as text, whatever backend produced them.
#include "data/dataset.h"

#include <QDateTime>
#include <gtest/gtest.h>

TEST(FieldText, ValuesOfEveryType)
{
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {QVariant(), ""},
        {QVariant(qlonglong(-42)), "-42"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(12.5), "12.5"},
        {QVariant(3.0), "3"},
        {QVariant(100000.0), "100000"},
        {QVariant(-0.5), "-0.5"},
        {QVariant(0.00001), "1e-05"},
        {QVariant(1e20), "1e+20"},
        {QVariant(2.0 / 3.0), "0.666666666666667"},
        {QVariant(true), "True"},
        {QVariant(QDate(2024, 2, 29)), "2024-02-29"},
        {QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))), "2024-02-29"},
        {QVariant(QDateTime(QDate(2024, 2, 29), QTime(7, 5, 9))), "2024-02-29 07:05:09"},
        {QVariant(QStringLiteral("Łąka")), "Łąka"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldText(c.value), QString::fromUtf8(c.text)) << c.text;
}
