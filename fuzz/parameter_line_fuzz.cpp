// The parameter line (command line and parameter file layouts) on arbitrary
// text and syntax characters: every field splits and the number of labels
// is read or refused with a message.
#include "fuzz_inputs.h"
#include "printing/parameter_line.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    ParameterSyntax syntax;
    // The dividing character is always set; the others may be "none".
    syntax.dividing = QChar(data[0] ? data[0] : ';');
    syntax.delimiting = QChar(data[1]);
    syntax.lineBreak = QChar(data[2]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    for (ParameterLayout layout : {ParameterLayout::CommandLine, ParameterLayout::ParameterFile}) {
        const ParameterLine line(text, layout, syntax);
        const int fields = line.FieldCount();
        for (int n = 0; n <= fields + 1; ++n) {
            (void)line.Field(n);
            (void)line.FieldWithoutLineBreaks(n);
        }
        (void)line.LabelPath();
        (void)line.HasJob();
        (void)line.AsksToPrint();
        try {
            (void)line.Quantity();
        } catch (const TagoraError&) {
        }
        for (int k = 1; k <= line.ValueCount() + 1; ++k)
            (void)syntax.ObjectNameForValue(k);
    }
    return 0;
}
