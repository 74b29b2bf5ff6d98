#pragma once
// The rules of the barcode dialog that do not need a window: which kinds
// the list offers, how long a value may be, the bar width lists, the wide
// width that goes with a narrow one, and the checks of a value on OK.
#include "model/barcode_kinds.h"

#include <QString>
#include <optional>
#include <vector>

// The kinds of the kind list, in list order.
inline constexpr TBarcodes kListedBarcodeKinds[] = {bc3of9,  bc93,       bc2of5, bc2of5Sum, bcEAN13,
                                                    bcEAN13Var, bcEAN8, bcUPCA, bc128,     bcITF14};

// The greatest length of the value edit for `kind` when the length check
// allows `checkedLength` characters (0: no check). 0 means no limit;
// nothing means the limit stays as it was.
std::optional<int> BarcodeValueLimit(int kind, int checkedLength);

// The narrow and the wide widths (dots) offered for `kind` on a label for
// the printer model `printerType`.
std::vector<int> NarrowBarWidths(int kind, int printerType);
std::vector<int> WideBarWidths(int kind, int printerType);

// The wide element that goes with a narrow one chosen in the list.
int WideForNarrow(int kind, int thinBar);
// The wide element taken on OK when the wide list shows none of its widths;
// nothing keeps the barcode's own.
std::optional<int> WideWhenUnlisted(int kind, int thinBar);
// The wide element of a composed barcode, derived from its narrow one;
// nothing keeps the barcode's own.
std::optional<int> AdvancedWide(int kind, int thinBar);

// The first rule of the kind that `value` breaks, or an empty text.
QString BarcodeValueError(int kind, const QString& value);

// A bar height typed in the dialog (tenths of a millimetre): below 1.0 mm
// it becomes 10.0 mm, and it is never less than 3.0 mm.
int BarHeightFromDialog(int typed);
