// Priority events: synchronous delivery in ascending priority, then registration order.
// Listeners may add or remove listeners (themselves included) while an event is delivered.
#pragma once

#include "ofConstants.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Thrown by a listener to stop the delivery of the current notification; swallowed by ofNotifyEvent.
class ofEventAttendedException : public std::exception {
public:
    const char* what() const noexcept override { return "event attended"; }
};

namespace of_priv {
// Identity of a listener: the object and the bytes of its member-function pointer.
struct ListenerKey {
    const void* object = nullptr;
    std::array<unsigned char, 32> method{};
    bool operator==(const ListenerKey& o) const { return object == o.object && method == o.method; }
};

template <class M> ListenerKey makeKey(const void* obj, M method) {
    static_assert(sizeof(M) <= 32, "member pointer too large");
    ListenerKey k;
    k.object = obj;
    std::memcpy(k.method.data(), &method, sizeof(M));
    return k;
}
} // namespace of_priv

template <class T> class ofEvent {
public:
    using Callback = std::function<void(const void*, T&)>;

    ofEvent() = default;
    // Events are members of shared state; copies start without listeners.
    ofEvent(const ofEvent&) : ofEvent() {}
    ofEvent& operator=(const ofEvent&) { return *this; }

    bool add(const of_priv::ListenerKey& key, Callback cb, int priority) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& l : listeners_)
            if (l->key == key) return false; // no duplicate listener
        auto entry = std::make_shared<Entry>();
        entry->key = key;
        entry->callback = std::move(cb);
        entry->priority = priority;
        entry->order = nextOrder_++;
        auto pos = std::upper_bound(listeners_.begin(), listeners_.end(), entry,
                                    [](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) {
                                        return a->priority < b->priority;
                                    });
        listeners_.insert(pos, entry);
        return true;
    }

    bool remove(const of_priv::ListenerKey& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if ((*it)->key == key) {
                (*it)->removed = true;
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }

    void notify(const void* sender, T& args) {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            snapshot = listeners_;
        }
        try {
            for (auto& e : snapshot) {
                if (e->removed) continue; // removed by an earlier listener of this delivery
                e->callback(sender, args);
            }
        } catch (const ofEventAttendedException&) {
        }
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return listeners_.size();
    }
    bool empty() const { return size() == 0; }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& l : listeners_) l->removed = true;
        listeners_.clear();
    }

private:
    struct Entry {
        of_priv::ListenerKey key;
        Callback callback;
        int priority = OF_EVENT_ORDER_AFTER_APP;
        unsigned long order = 0;
        bool removed = false;
    };
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> listeners_;
    unsigned long nextOrder_ = 0;
};

// void(T&) member listener
template <class T, class Obj, class Arg>
void ofAddListener(ofEvent<T>& event, Obj* obj, void (Obj::*method)(Arg&), int prio = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of_priv::makeKey(obj, method), [obj, method](const void*, T& a) { (obj->*method)(a); }, prio);
}
// void(const void* sender, T&) member listener
template <class T, class Obj, class Arg>
void ofAddListener(ofEvent<T>& event, Obj* obj, void (Obj::*method)(const void*, Arg&),
                   int prio = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of_priv::makeKey(obj, method), [obj, method](const void* s, T& a) { (obj->*method)(s, a); }, prio);
}
// void(T&) free-function listener
template <class T, class Arg>
void ofAddListener(ofEvent<T>& event, void (*fn)(Arg&), int prio = OF_EVENT_ORDER_AFTER_APP) {
    event.add(of_priv::makeKey(nullptr, fn), [fn](const void*, T& a) { fn(a); }, prio);
}

template <class T, class Obj, class Arg>
void ofRemoveListener(ofEvent<T>& event, Obj* obj, void (Obj::*method)(Arg&), int = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(of_priv::makeKey(obj, method));
}
template <class T, class Obj, class Arg>
void ofRemoveListener(ofEvent<T>& event, Obj* obj, void (Obj::*method)(const void*, Arg&),
                      int = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(of_priv::makeKey(obj, method));
}
template <class T, class Arg>
void ofRemoveListener(ofEvent<T>& event, void (*fn)(Arg&), int = OF_EVENT_ORDER_AFTER_APP) {
    event.remove(of_priv::makeKey(nullptr, fn));
}

template <class T> void ofNotifyEvent(ofEvent<T>& event, T& args) { event.notify(nullptr, args); }
template <class T> void ofNotifyEvent(ofEvent<T>& event, T& args, const void* sender) { event.notify(sender, args); }

// Argument types of the application events.
struct ofEventArgs {};
struct ofKeyEventArgs {
    enum Type { Pressed, Released } type = Pressed;
    int key = 0;
};
struct ofMouseEventArgs {
    enum Type { Pressed, Moved, Released, Dragged, Scrolled } type = Moved;
    float x = 0, y = 0;
    int button = 0;
    float scrollX = 0, scrollY = 0;
};
struct ofResizeEventArgs {
    int width = 0, height = 0;
};
