#pragma once
// The client lists that tie sources to the objects composed from them,
// kept right when a dialog gives an object other sources.
#include <QStringList>

class TThermalObject;

// Removes the object's name from the clients of every source it had and
// adds it to the clients of every source it takes now ("none" entries and
// names of no object are skipped; a name is listed once).
void RelinkSources(TThermalObject& object, const QStringList& previous, const QStringList& current);
