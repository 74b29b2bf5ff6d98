#pragma once
// The scale reader: a thread that listens on the scale's serial line and
// hands every weight it cuts out of a frame to the thread of a receiver
// object (queued: the reader never waits for the window, and the window
// never waits for the line). At most one runs in the program; the caller
// keeps it.
#include "data/scale_port.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <optional>

class TWeightThread : public QThread {
public:
    using Callback = std::function<void(const QString& weight)>;

    // Opens `device` (the line of port `portName`, "COM1" …) at once, so the
    // caller can tell the operator that it is busy; the thread is started
    // either way and, without a line, delivers nothing. `callback` runs in
    // `receiver`'s thread; the receiver outlives the reader (its owner stops
    // the reader first), and a weight still queued when it goes is dropped.
    TWeightThread(const QString& portName, const QString& device, bool weighing, QObject* receiver,
                  Callback callback);
    // Stops the thread and waits for it.
    ~TWeightThread() override;

    const QString& PortName() const { return m_portName; }
    const QString& Device() const { return m_device; }
    bool PortOpened() const { return m_opened; }
    bool PortBusy() const { return m_busy; }

    // The label's weighing switch: while it is off the line is not read.
    void SetWeighing(bool on) { m_weighing = on; }
    // Asks the thread to end and waits; the read under way ends at once.
    void Stop();

    // The longest a read waits for a frame.
    static constexpr int kReadTotalMs = 200 + 50 * 20;
    static constexpr int kReadIntervalMs = 300;
    static constexpr int kIdlePauseMs = 100;
    static constexpr int kFrameBytes = 20;

protected:
    void run() override;

private:
    void Deliver(const QString& weight);

    QString m_portName;
    QString m_device;
    ScalePort m_port;
    bool m_opened = false;
    bool m_busy = false;
    std::atomic<bool> m_weighing;
    QObject* m_receiver;
    Callback m_callback;
};

// One weighing on demand: sends "SI" CR LF to the scale and cuts the weight
// out of its answer by the "g" rule. `reply` gets what the scale answered;
// `error` why nothing came back ("Otwarcie portu niemożliwe!" when the line
// cannot be opened, "Brak połączenia z wagą!!!" when the command did not go
// out).
std::optional<QString> WeighOnce(const QString& device, QString* reply = nullptr, QString* error = nullptr);
