#pragma once
#include "core/errors.h"
#include "data/dataset.h"

#include <QVariantMap>

// One record in memory: enough to stand for the current record of a table.
class OneRecord : public Dataset {
public:
    explicit OneRecord(QVariantMap fields) : m_fields(std::move(fields)) {}
    QString tableName() const override { return "towary"; }
    QStringList fieldNames() const override { return m_fields.keys(); }
    QVariant value(const QString& field) const override
    {
        if (!m_fields.contains(field))
            throw TagoraError("no field " + field);
        return m_fields.value(field);
    }
    void first() override {}
    void next() override {}
    void moveBy(int) override {}
    bool eof() const override { return false; }
    bool bof() const override { return false; }
    int64_t recordCount() const override { return 1; }
    int64_t recNo() const override { return 1; }
    int64_t bookmark() const override { return 1; }
    void gotoBookmark(int64_t) override {}
    bool locate(const QString&, const QString&, LocateMode) override { return false; }

private:
    QVariantMap m_fields;
};

