// The reply of the reader child on arbitrary bytes: the program trusts
// nothing a child wrote, so a damaged reply is a message, never a read
// past the file.
#include "data/table_stream.h"
#include "fuzz_inputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = QStringLiteral("fuzz.xls");
    auto file = std::make_unique<QFile>(FuzzFile(QStringLiteral("fuzz.reply"), data, size));
    if (!file->open(QIODevice::ReadOnly))
        return 0;
    try {
        switch (table_stream::ReadKind(*file, source)) {
        case table_stream::Kind::Names:
            (void)table_stream::ReadNames(*file, source);
            break;
        case table_stream::Kind::Refusal:
            (void)table_stream::ReadRefusal(*file, source);
            break;
        case table_stream::Kind::Table: {
            StreamedTable table(std::move(file), source);
            WalkTable(table);
            break;
        }
        }
    } catch (const TagoraError&) {
    }
    return 0;
}
