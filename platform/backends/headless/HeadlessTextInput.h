#pragma once
// Runs without a window have no keyboard: typed text comes from replays, which add it to the
// frame's input whether or not a field asked. This keeps what the game asked for.

#include "platform/app/TextInput.h"

namespace Platform {

class HeadlessTextInput : public TextInput {
public:
    void Start(const Rect& field) override
    {
        active_ = true;
        field_ = field;
    }
    void Stop() override { active_ = false; }
    bool IsActive() const override { return active_; }
    const Rect& Field() const { return field_; }

private:
    bool active_ = false;
    Rect field_;
};

} // namespace Platform
