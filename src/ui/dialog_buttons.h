#pragma once
// The OK and Cancel buttons at the foot of a dialog: named "OKBtn" and
// "CancelBtn" (tests and scripts find them by name), Cancel captioned from
// the language resource, OK going through the dialog's own accept() so that
// its checks run.
class QDialog;
class QDialogButtonBox;

QDialogButtonBox* OkCancelButtons(QDialog* dialog);
