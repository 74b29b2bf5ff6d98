#include "ui/dialogs/property_dialogs.h"

#include "model/barcode.h"
#include "model/bitmap_picture.h"
#include "model/date_time_text.h"
#include "model/numerator.h"
#include "model/rectangle.h"
#include "model/text_tt.h"
#include "ui/dialogs/barcode_setup_dlg.h"
#include "ui/dialogs/bitmap_setup_dlg.h"
#include "ui/dialogs/box_setup_dlg.h"
#include "ui/dialogs/date_time_setup_dlg.h"
#include "ui/dialogs/text_setup_dlg.h"
#include "ui/dialogs/text_tt_setup_dlg.h"
#include "ui/property_editors.h"

namespace {

template <class Object, class Dialog>
void RegisterDialog(Dialog* dialog, std::initializer_list<ObjectType> types)
{
    const QPointer<Dialog> shared(dialog);
    for (ObjectType type : types) {
        PropertyEditors::Register(type, [shared](QWidget*) -> std::unique_ptr<PropertyEditor> {
            if (!shared)
                return nullptr;
            return std::make_unique<ReusedDialogEditor<Dialog, Object>>(shared.data());
        });
    }
}

}  // namespace

void RegisterPropertyDialogs(QWidget* owner)
{
    RegisterDialog<TRectangle>(new TRectangleSetupDlg(owner), {otRectangle});
    RegisterDialog<TRectangle>(new TLineSetupDlg(owner), {otLine});
    RegisterDialog<TNumerator>(new TTextSetupDlg(owner), {otNumerator, otAdvancedNumerator});
    RegisterDialog<TTextTT>(new TTextTTSetupDlg(owner), {otTextTT, otAdvancedTextTT});
    RegisterDialog<TDateTimeTxt>(new TDateTimeSetupDlg(owner), {otDateTimeTxt});
    RegisterDialog<TBitmapPicture>(new TBitmapSetupDlg(owner), {otBitmapPicture});
    RegisterDialog<TBarCode>(new TBarCodeSetupDlg(owner), {otBarCode, otAdvancedBarCode});
}
