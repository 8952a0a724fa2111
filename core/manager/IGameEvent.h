#pragma once
// The screens' listener interface: one call per UI event (main thread).

class IGameEvent {
public:
    // data: a record owned by the sender, or an int or bool cast to a pointer;
    // valid only during the call.
    virtual void onGameEvent(int key, int eventId, void* data) = 0;

protected:
    ~IGameEvent() = default;
};
