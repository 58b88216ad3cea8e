#pragma once
// The local date and time of the player's device. Game time comes from the frame loop; this
// is only for what a person reads, like the date in a picture's file name. Tests fix it.

namespace Platform {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1; // month and day from 1
    int hour = 0, minute = 0, second = 0; // 24-hour clock
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalDateTime Now() const;
    // The device's clock in its time zone.
    static const LocalClock& System();
};

class FixedLocalClock : public LocalClock {
public:
    explicit FixedLocalClock(LocalDateTime at) : at(at) {}
    LocalDateTime Now() const override { return at; }
    LocalDateTime at;
};

} // namespace Platform
