#ifndef VEK_COMMAND_LOGICALIODEVICE_H
#define VEK_COMMAND_LOGICALIODEVICE_H

// Access to a logical drive for block reads and writes.

#include <string>

class LogicalIOCommand;

class LogicalIODevice {
public:
    virtual bool sendLogicalIOCommand(LogicalIOCommand& command) const = 0;
    virtual ~LogicalIODevice() {}
};

class ConcreteLogicalIODevice : public LogicalIODevice {
public:
    explicit ConcreteLogicalIODevice(const std::string& handle);
    bool sendLogicalIOCommand(LogicalIOCommand& command) const override;
    std::string handle() const { return m_handle; }

private:
    std::string m_handle;
};

#endif
