#pragma once
// Makes the property dialog of every object kind, once, and registers it
// with the property editor registry.
class QWidget;

// The dialogs become children of `owner` (the main window) and live as long
// as it does; once it is gone the registry finds no dialog for any kind.
void RegisterPropertyDialogs(QWidget* owner);
