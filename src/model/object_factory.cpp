#include "model/object_factory.h"

#include "model/advanced_numerator.h"
#include "model/advanced_text_tt.h"
#include "model/date_time_text.h"
#include "model/numerator.h"
#include "model/text_tt.h"
#include "model/thermal_object.h"
#include "model/barcode.h"
#include "model/bitmap_picture.h"
#include "model/line.h"
#include "model/rectangle.h"

// One line per object kind: each kind's unit adds its own case.
std::unique_ptr<TThermalObject> CreateObject(int typeCode, TLabel* label)
{
    switch (typeCode) {
    case otRectangle: return std::make_unique<TRectangle>(label);
    case otLine: return std::make_unique<TLine>(label);
    case otTextTT: return std::make_unique<TTextTT>(label);
    case otNumerator: return std::make_unique<TNumerator>(label);
    case otBitmapPicture: return std::make_unique<TBitmapPicture>(label);
    case otBarCode: return std::make_unique<TBarCode>(label);
    case otDateTimeTxt: return std::make_unique<TDateTimeTxt>(label);
    case otAdvancedBarCode: return std::make_unique<TAdvancedBarCode>(label);
    case otAdvancedNumerator: return std::make_unique<TAdvancedNumerator>(label);
    case otAdvancedTextTT: return std::make_unique<TAdvancedTextTT>(label);
    default:
        return nullptr;
    }
}
