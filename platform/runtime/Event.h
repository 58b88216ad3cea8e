#pragma once
// A multicast event: handlers run in the order they subscribed. Unsubscribing inside a
// handler is safe; handlers added while raising run from the next raise on.

#include <functional>
#include <vector>

namespace Platform {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = unsigned;

    Token Subscribe(Handler handler)
    {
        handlers_.push_back({++lastToken_, std::move(handler)});
        return lastToken_;
    }
    void Unsubscribe(Token token)
    {
        for (auto& entry : handlers_)
            if (entry.token == token) entry.handler = nullptr;
        if (raising_ == 0) Compact();
    }
    bool HasSubscribers() const
    {
        for (const auto& entry : handlers_)
            if (entry.handler) return true;
        return false;
    }
    void Raise(Args... args)
    {
        ++raising_;
        size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i)
            if (handlers_[i].handler) {
                Handler handler = handlers_[i].handler; // the list may grow under it
                handler(args...);
            }
        if (--raising_ == 0) Compact();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void Compact() { std::erase_if(handlers_, [](const Entry& e) { return !e.handler; }); }
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
    int raising_ = 0;
};

} // namespace Platform
