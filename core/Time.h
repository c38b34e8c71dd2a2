#ifndef VEK_CORE_TIME_H
#define VEK_CORE_TIME_H

#include <ctime>
#include <string>

#include "foundation/Convertible.h"

namespace Common {

// A wall-clock instant with its local broken-down time.
class time : public Convertible {
public:
    // The current time, read through the host clock.
    time();

    // "YYYY:MM:DD:hh:mm:ss"; all zero fields when no local time was known.
    std::string toString() const override;

private:
    std::time_t m_time;
    std::tm m_local;
};

} // namespace Common

#endif
