/*
 * Gathers received bytes in a buffer that the read handler and the gap timer share, and empties it
 * in chunks. A device failure drops the partial chunk and makes writes fail. The port object stays
 * open after that, so the owner must call StopComm before StartComm can reopen it.
 */
#include "channels/Comm.h"

TComm::TComm(QObject* parent) : QObject(parent)
{
    m_gap.setSingleShot(true);
    m_gap.setInterval(100);
    connect(&m_gap, &QTimer::timeout, this, &TComm::flushChunk);
    connect(&m_port, &QSerialPort::readyRead, this, &TComm::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &TComm::onError);
}

TComm::~TComm() { StopComm(); }

int TComm::StartComm()
{
    if (m_port.isOpen()) return 0;
    m_port.setPortName(m_name);
    m_port.setBaudRate(m_baud);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) return -1;
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(true);
    m_port.clear();
    m_pending.clear();
    // Only a successful open ends the hung-up state; StopComm leaves it set.
    m_hungUp = false;
    return 1;
}

void TComm::StopComm()
{
    m_gap.stop();
    m_pending.clear();
    if (m_port.isOpen()) {
        m_port.clear();
        m_port.close();
    }
}

bool TComm::WriteCommData(const QByteArray& bytes)
{
    if (!m_port.isOpen() || m_hungUp || bytes.isEmpty()) return false;
    // True means the bytes were queued, not that they have been sent.
    return m_port.write(bytes) == bytes.size();
}

void TComm::onReadyRead()
{
    m_pending.append(m_port.readAll());
    // With 5000 bytes pending, two chunks of 2048 go out and 904 wait for the gap.
    while (m_pending.size() >= ChunkBytes) {
        const QByteArray chunk = m_pending.left(ChunkBytes);
        m_pending.remove(0, ChunkBytes);
        emit ReceiveData(chunk);
    }
    if (!m_pending.isEmpty()) m_gap.start();  // restarted by every byte
}

void TComm::flushChunk()
{
    // The timer may still be running from an earlier read when a full chunk has emptied the
    // buffer.
    if (m_pending.isEmpty()) return;
    const QByteArray chunk = m_pending;
    m_pending.clear();
    emit ReceiveData(chunk);
}

void TComm::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
        // A failed open also lands here with the port closed; StartComm's -1 reports it. Repeated
        // errors give one hang-up.
        if (m_hungUp || !m_port.isOpen()) return;
        // Reading and writing stop; the owner decides when to reopen.
        m_hungUp = true;
        m_gap.stop();
        m_pending.clear();
        emit RequestHangup();
        break;
    default:
        break;
    }
}
