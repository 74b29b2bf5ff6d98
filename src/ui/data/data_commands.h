#pragma once
// The database menu, the start database (F10), the scales options, the
// weighing button and the summary label (F12) on the designer's main
// window. The windows are made once, with the main window as their parent.
#include <QObject>

class TConnectionStringForm;
class TMainForm;
class TScalesOptionsForm;
class TScalesStation;
class TViewDatabaseForm;

struct DataWindows {
    TViewDatabaseForm* viewDatabase = nullptr;
    TConnectionStringForm* connectionString = nullptr;
    TScalesOptionsForm* scalesOptions = nullptr;
    TScalesStation* scales = nullptr;
};

// Connects the commands to the main window's actions and adds the ones it
// has no menu entry for. Called once the menus and tool bars exist.
DataWindows AttachDataWindows(TMainForm& form);
