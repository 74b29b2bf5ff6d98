// The reader child (data/table_reader_child.h): installed beside the
// program, started by it for every workbook or Access file it opens.
#include "data/table_reader_child.h"

int main(int argc, char** argv)
{
    return RunTableReaderChild(argc, argv);
}
