#pragma once
// The memo file beside a dBASE or FoxPro table: ".FPT" (FoxPro, blocks
// with a type and length header) or ".DBT" (dBASE III text ended by 0x1A,
// dBASE IV blocks with a length header). Memos are read on demand.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>

class DbfMemo {
public:
    // The memo file of the table at `tablePath` (its version byte decides
    // the kind); null when the table has no memo file.
    static std::unique_ptr<DbfMemo> Open(const QString& tablePath, uint8_t version);

    // The raw bytes of the memo starting at `block`; empty for block 0 or a
    // block outside the file.
    QByteArray Read(uint32_t block);

private:
    enum class Kind { FoxPro, DBase3, DBase4 };
    QFile m_file;
    Kind m_kind = Kind::FoxPro;
    uint32_t m_blockSize = 512;
};
