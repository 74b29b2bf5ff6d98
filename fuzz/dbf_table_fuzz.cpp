// A dBASE or FoxPro table with its memo file on arbitrary bytes. The input
// is the table, then (after the first "MEMO" marker, when there is one)
// the memo file, under both names (the table's version picks one).
#include "data/dbf_dataset.h"
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const qsizetype marker = bytes.indexOf("MEMO");
    const QByteArray table = marker < 0 ? bytes : bytes.left(marker);
    const QString path = FuzzFile(QStringLiteral("fuzz.dbf"), reinterpret_cast<const uint8_t*>(table.constData()),
                                  size_t(table.size()));
    QFile::remove(path.chopped(4) + QStringLiteral(".fpt"));
    QFile::remove(path.chopped(4) + QStringLiteral(".dbt"));
    if (marker >= 0) {
        const QByteArray memo = bytes.mid(marker + 4);
        for (const QString& name : {QStringLiteral("fuzz.fpt"), QStringLiteral("fuzz.dbt")})
            FuzzFile(name, reinterpret_cast<const uint8_t*>(memo.constData()), size_t(memo.size()));
    }
    try {
        DbfDataset dbf(path);
        WalkTable(dbf);
    } catch (const TagoraError&) {
    }
    return 0;
}
