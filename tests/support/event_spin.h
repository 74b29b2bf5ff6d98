#pragma once
// Runs the event loop (where signals from other threads and devices arrive)
// until `done` or a generous limit; the limit only keeps a broken component
// from hanging the test.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <class Done>
bool SpinUntil(Done done, int limitMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}
