#pragma once
// The serial port component: QSerialPort at 9600 8N1 without flow control,
// DTR and RTS on, delivering received bytes in chunks (a chunk ends after
// 100 ms without a byte or at 2048 bytes) and reporting a hang-up when the
// device fails or disappears. Writes are queued; the caller never blocks.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

class TComm : public QObject {
    Q_OBJECT
public:
    static constexpr int ChunkBytes = 2048;

    explicit TComm(QObject* parent = nullptr);
    ~TComm() override;

    void SetCommName(const QString& name) { m_name = name; }
    QString CommName() const { return m_name; }
    void SetBaudRate(int baud) { m_baud = baud; }
    // The gap that ends a chunk; tests shorten it.
    void SetChunkGapMs(int ms) { m_gap.setInterval(ms); }

    // 1 opened, 0 already open, -1 the device failed to open.
    int StartComm();
    void StopComm();
    bool IsOpen() const { return m_port.isOpen(); }
    // False when the port is not open or the buffer is empty.
    bool WriteCommData(const QByteArray& bytes);

signals:
    void ReceiveData(const QByteArray& chunk);
    void RequestHangup();

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);
    void flushChunk();

    QSerialPort m_port;
    QTimer m_gap;
    QByteArray m_pending;
    QString m_name;
    int m_baud = 9600;
    bool m_hungUp = false;
};
