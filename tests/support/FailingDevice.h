#pragma once

#include <QIODevice>

// Takes `capacity` bytes, then fails every write, as a full disk does.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 len) override
    {
        if (m_written >= m_capacity) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 taken = qMin(len, m_capacity - m_written);
        m_written += taken;
        return taken;
    }

private:
    qint64 m_capacity;
    qint64 m_written = 0;
};
