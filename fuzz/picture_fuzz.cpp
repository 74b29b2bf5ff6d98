// A picture file on arbitrary bytes, loaded as a label's picture object
// loads it by name: decoded (within the image reader's allocation limit),
// made black and white, turned, and written as a printer download.
#include "fuzz_inputs.h"
#include "core/grf_image.h"
#include "model/bitmap_picture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSetup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    TLabel label;
    TBitmapPicture picture(&label);
    picture.Orientation = 1 + data[0] % 4;
    picture.PreserveSize = false;
    picture.LoadPictureFile(FuzzFile(QStringLiteral("fuzz.img"), data + 1, size - 1));
    (void)picture.ReversedPicture();
    (void)GrfDownloadCommand(picture.Picture(), "FUZZ");
    return 0;
}
