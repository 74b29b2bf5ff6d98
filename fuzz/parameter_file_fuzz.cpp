// A parameter file on arbitrary bytes, every line applied to the label
// with every kind of object: values are decoded and assigned (coded values,
// counters, dates, barcodes, pictures by name) or refused with a message.
// Lines that ask to print are not sent anywhere: only the values are.
#include "core/code_page.h"
#include "fuzz_inputs.h"
#include "printing/parameter_apply.h"

namespace {

QByteArray g_label;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    QFile file(EveryKindLabelPath());
    if (file.open(QIODevice::ReadOnly))
        g_label = file.readAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TLabel label;
    ReadLabelRecord(label, g_label, EveryKindLabelPath(), CreateObject, false);
    ParameterContext context;
    const QStringList lines = DecodeUtf8OrCp1250(FuzzBytes(data, size)).split(QLatin1Char('\n'));
    for (const QString& text : lines) {
        const ParameterLine line(text, ParameterLayout::ParameterFile, context.syntax);
        try {
            AssignParameterValues(label, line, context);
        } catch (const TagoraError&) {
        }
    }
    (void)WriteLabelRecord(label);
    return 0;
}
