#pragma once
// The fitted accessory and the four distances of a printer, edited in
// millimetres with one decimal and held in tenths.
#include "ui/setup/printer_distances.h"

#include <QWidget>

class QButtonGroup;
class QLineEdit;

class TDistancesBox : public QWidget {
    Q_OBJECT
public:
    explicit TDistancesBox(QWidget* parent = nullptr);

    void SetValues(const TModelDistances& values);
    void SetOffsets(const TDistances& offsets);
    // Distances as typed ("12,3" or "12.3"); what is no number reads as 0.
    TModelDistances Values() const;

private:
    QButtonGroup* m_accessory = nullptr;
    std::array<QLineEdit*, 4> m_edits{};
};
