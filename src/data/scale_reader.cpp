#include "data/scale_reader.h"

#include "data/scale_frame.h"

#include <QMetaObject>

TWeightThread::TWeightThread(const QString& portName, const QString& device, bool weighing, QObject* receiver,
                             Callback callback)
    : m_portName(portName), m_device(device), m_weighing(weighing), m_receiver(receiver),
      m_callback(std::move(callback))
{
    m_opened = m_port.Open(device, ScaleBaudRate(), &m_busy);
    start();
}

TWeightThread::~TWeightThread()
{
    Stop();
}

void TWeightThread::Stop()
{
    requestInterruption();
    wait();
}

void TWeightThread::Deliver(const QString& weight)
{
    if (!m_receiver)
        return;
    QMetaObject::invokeMethod(
        m_receiver, [callback = m_callback, weight] { callback(weight); }, Qt::QueuedConnection);
}

void TWeightThread::run()
{
    while (!isInterruptionRequested()) {
        if (!m_weighing || !m_port.IsOpen()) {
            // Nothing to read: a short pause keeps the thread from spinning
            // and Stop() prompt. A line that went away is tried again.
            msleep(kIdlePauseMs);
            if (m_weighing && !m_port.IsOpen() && m_opened)
                m_port.Open(m_device, ScaleBaudRate());
            continue;
        }
        bool lost = false;
        const QByteArray bytes = m_port.Read(kFrameBytes, kReadTotalMs, kReadIntervalMs, kReadTotalMs, &lost,
                                             [this] { return isInterruptionRequested(); });
        if (lost) {
            m_port.Close();
            continue;
        }
        if (bytes.isEmpty() || isInterruptionRequested())
            continue;
        m_port.Flush();
        const QString frame = QString::fromLatin1(bytes);
        if (frame.size() <= 4)
            continue;
        if (const std::optional<QString> weight = ParseScaleFrame(frame, ScaleFrameRules::Read()))
            Deliver(*weight);
    }
    m_port.Close();
}

std::optional<QString> WeighOnce(const QString& device, QString* reply, QString* error)
{
    ScalePort port;
    if (!port.Open(device, ScaleBaudRate())) {
        if (error)
            *error = QStringLiteral("Otwarcie portu niemożliwe!");
        return std::nullopt;
    }
    if (!port.Write(QByteArrayLiteral("SI\r\n"), 300 + 60 * 4)) {
        if (error)
            *error = QStringLiteral("Brak połączenia z wagą!!!");
        return std::nullopt;
    }
    const QByteArray answer = port.Read(110, 100 + 20 * 110, 100, 100 + 20 * 110);
    port.Close();
    const QString text = QString::fromLatin1(answer);
    if (reply)
        *reply = text;
    return WeightBeforeGram(text);
}
