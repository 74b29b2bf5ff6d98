#pragma once
// Process-wide print state: one instance owned by the application context
// and handed to the engine, the composers and (through the label) to the
// objects' command emitters.
#include <QByteArray>
#include <QString>

struct PrintState {
    int PrintQuantity = 3;          // labels of the current job
    bool SendBitmaps = false;       // download pictures and TrueType texts first
    bool DontClearPrinterMemory = false;
    bool FastDatabasePrinting = false;
    bool FirstFastRecord = true;    // until the first record of a fast job is sent
    QString GraphicsNamePrefix = QStringLiteral("$BM$");
    bool StopRequested = false;     // Esc / Ctrl+C: end the job between labels
};

// The instance the program runs with.
PrintState& GlobalPrintState();
