#pragma once
// The autofocus sensor as the autofocus window sees it: open a channel, check that an
// autofocus head answers, read the focus distance and move the head.

#include <QString>

#include <memory>

class AF_Channel {
public:
    virtual ~AF_Channel() = default;

    virtual bool open(const QString& port, int baudRate) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // False when nothing answered; answer receives the identification line otherwise.
    virtual bool identify(QString* answer) = 0;
    // Distance of the surface from the focus plane, millimetres; false on a failed exchange.
    virtual bool measure(double* distance) = 0;
    // Relative move of the focus axis, millimetres; false when refused or unanswered.
    virtual bool move(double delta) = 0;

    // An autofocus head identifies itself with a line starting with this word.
    static bool isAutofocusAnswer(const QString& answer);
};

// Serial implementation: one ASCII command per line ("ID?", "DIST?", "MOVE <mm>"), one
// answer line each, within timeoutMs.
class AF_SerialChannel : public AF_Channel {
public:
    explicit AF_SerialChannel(int timeoutMs = 500);
    ~AF_SerialChannel() override;

    bool open(const QString& port, int baudRate) override;
    void close() override;
    bool isOpen() const override;
    bool identify(QString* answer) override;
    bool measure(double* distance) override;
    bool move(double delta) override;

private:
    bool exchange(const QByteArray& command, QByteArray* answer);

    struct Private;
    std::unique_ptr<Private> d;
};
