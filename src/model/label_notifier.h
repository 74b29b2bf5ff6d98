#pragma once
// What a label tells its observers (the label window, its rulers, a
// preview): every edit of the document is announced here, after it took
// effect, so that a window repaints because it was told.
#include <QObject>

class TLabelNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // Indexes are positions in the label's order at the moment of the signal.
    void objectAdded(int index);
    void objectRemoved(int index);
    void objectChanged(int index);
    void objectsReordered();
    void labelPropertiesChanged();
    void modifiedChanged(bool modified);
};
