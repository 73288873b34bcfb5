// Priority events: synchronous delivery in ascending priority, then registration order.
// Listeners may add or remove listeners (themselves included) while an event is delivered.
// A listener is added and removed by hand (ofAddListener/ofRemoveListener) or held as a token
// (ofEvent::newListener) that removes it when the token goes.
#pragma once

#include "ofConstants.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <mutex>
#include <utility>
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

// What a token sees of its event: the removal of one subscription, known by its number.
class ListenerRegistry {
public:
    virtual ~ListenerRegistry() = default;
    virtual bool removeById(unsigned long id) = 0;
    virtual bool holds(unsigned long id) const = 0;
};
} // namespace of_priv

template <class T> class ofEvent;

// One subscription that ends itself: made by ofEvent::newListener, it removes its listener when it
// is destroyed, unsubscribed or assigned over; a move hands the subscription to the new token. It
// holds its event weakly, so it may outlive the event. Empty when default-made, moved from, or
// when the event refused the listener as a duplicate.
class ofEventListener {
public:
    ofEventListener() = default;
    ofEventListener(const ofEventListener&) = delete;
    ofEventListener& operator=(const ofEventListener&) = delete;
    ofEventListener(ofEventListener&& other) noexcept
        : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}
    ofEventListener& operator=(ofEventListener&& other) noexcept {
        if (this != &other) {
            unsubscribe();
            registry_ = std::move(other.registry_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~ofEventListener() { unsubscribe(); }

    // Removes the listener from its event, if both are still there, and empties the token. A
    // delivery under way skips the listener if it has not reached it yet.
    void unsubscribe() {
        if (id_ == 0) return;
        if (std::shared_ptr<of_priv::ListenerRegistry> registry = registry_.lock()) registry->removeById(id_);
        registry_.reset();
        id_ = 0;
    }
    // Whether the listener is still on its event (false once the event has gone).
    bool subscribed() const {
        std::shared_ptr<of_priv::ListenerRegistry> registry = registry_.lock();
        return id_ != 0 && registry && registry->holds(id_);
    }
    bool empty() const { return id_ == 0; }

private:
    template <class> friend class ofEvent;
    ofEventListener(std::weak_ptr<of_priv::ListenerRegistry> registry, unsigned long id)
        : registry_(std::move(registry)), id_(id) {}

    std::weak_ptr<of_priv::ListenerRegistry> registry_;
    unsigned long id_ = 0;
};

// The subscriptions of one owner that end together (a widget's handlers of its input hub).
class ofEventListeners {
public:
    ofEventListeners() = default;
    ofEventListeners(const ofEventListeners&) = delete;
    ofEventListeners& operator=(const ofEventListeners&) = delete;
    ofEventListeners(ofEventListeners&&) = default;
    ofEventListeners& operator=(ofEventListeners&&) = default;

    // Keeps the subscription; an empty token (a refused duplicate) is not kept.
    void push(ofEventListener&& listener) {
        if (!listener.empty()) listeners_.push_back(std::move(listener));
    }
    void unsubscribeAll() { listeners_.clear(); }
    bool empty() const { return listeners_.empty(); }
    size_t size() const { return listeners_.size(); }

private:
    std::vector<ofEventListener> listeners_;
};

template <class T> class ofEvent {
public:
    using Callback = std::function<void(const void*, T&)>;

    ofEvent() = default;
    // Events are members of shared state; copies start without listeners.
    ofEvent(const ofEvent&) : ofEvent() {}
    ofEvent& operator=(const ofEvent&) { return *this; }

    bool add(const of_priv::ListenerKey& key, Callback cb, int priority) {
        return registry_->add(key, std::move(cb), priority) != 0;
    }

    bool remove(const of_priv::ListenerKey& key) {
        return registry_->removeIf([&](const Entry& e) { return e.key == key; });
    }

    // Token-held listeners, with the keys, duplicate rule and priorities of ofAddListener: void(T&)
    // and void(const void* sender, T&) members, and void(T&) free functions; and callables.
    template <class Obj, class Arg>
    [[nodiscard]] ofEventListener newListener(Obj* obj, void (Obj::*method)(Arg&),
                                              int prio = OF_EVENT_ORDER_AFTER_APP) {
        return subscribe(
            of_priv::makeKey(obj, method), [obj, method](const void*, T& a) { (obj->*method)(a); }, prio);
    }
    template <class Obj, class Arg>
    [[nodiscard]] ofEventListener newListener(Obj* obj, void (Obj::*method)(const void*, Arg&),
                                              int prio = OF_EVENT_ORDER_AFTER_APP) {
        return subscribe(
            of_priv::makeKey(obj, method), [obj, method](const void* s, T& a) { (obj->*method)(s, a); },
            prio);
    }
    template <class Arg>
    [[nodiscard]] ofEventListener newListener(void (*fn)(Arg&), int prio = OF_EVENT_ORDER_AFTER_APP) {
        return subscribe(
            of_priv::makeKey(nullptr, fn), [fn](const void*, T& a) { fn(a); }, prio);
    }
    // Any other callable taking T& (a lambda, most often): it has no identity to compare, so each
    // such subscription is a listener of its own and is removed only through its token.
    template <class F>
    requires(std::is_invocable_v<F&, T&> && !std::is_pointer_v<std::decay_t<F>>) [[nodiscard]] ofEventListener
        newListener(F&& callable, int prio = OF_EVENT_ORDER_AFTER_APP) {
        of_priv::ListenerKey key;
        key.object = registry_.get();
        const unsigned long serial = ++registry_->callableSerial;
        std::memcpy(key.method.data(), &serial, sizeof serial);
        return subscribe(
            key, [f = std::forward<F>(callable)](const void*, T& a) mutable { f(a); }, prio);
    }

    void notify(const void* sender, T& args) {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard<std::mutex> lock(registry_->mutex);
            snapshot = registry_->listeners;
        }
        try {
            for (auto& e : snapshot) {
                // Removed by an earlier listener of this delivery, or by another thread meanwhile.
                if (e->removed.load(std::memory_order_acquire)) continue;
                e->callback(sender, args);
            }
        } catch (const ofEventAttendedException&) {
        }
    }

    size_t size() const {
        std::lock_guard<std::mutex> lock(registry_->mutex);
        return registry_->listeners.size();
    }
    bool empty() const { return size() == 0; }
    void clear() {
        registry_->removeIf([](const Entry&) { return true; });
    }

private:
    struct Entry {
        of_priv::ListenerKey key;
        Callback callback;
        int priority = OF_EVENT_ORDER_AFTER_APP;
        unsigned long id = 0; // numbered from 1 in registration order, never reused
        // Written under the registry's lock, read by a delivery that holds none.
        std::atomic<bool> removed{false};
    };

    // The listeners, shared with the tokens (weakly) so that a token may outlive its event.
    struct Registry : of_priv::ListenerRegistry {
        mutable std::mutex mutex;
        std::vector<std::shared_ptr<Entry>> listeners;
        unsigned long nextId = 1;
        std::atomic<unsigned long> callableSerial{0}; // tells the callables' keys apart

        // The new listener's number, or 0 when its key is already listening.
        unsigned long add(const of_priv::ListenerKey& key, Callback cb, int priority) {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto& l : listeners)
                if (l->key == key) return 0; // no duplicate listener
            auto entry = std::make_shared<Entry>();
            entry->key = key;
            entry->callback = std::move(cb);
            entry->priority = priority;
            entry->id = nextId++;
            auto pos = std::upper_bound(listeners.begin(), listeners.end(), entry,
                                        [](const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) {
                                            return a->priority < b->priority;
                                        });
            listeners.insert(pos, entry);
            return entry->id;
        }
        // Removes every listener that matches; whether there was one.
        template <class Match> bool removeIf(Match match) {
            std::lock_guard<std::mutex> lock(mutex);
            bool any = false;
            for (auto it = listeners.begin(); it != listeners.end();) {
                if (match(**it)) {
                    (*it)->removed.store(true, std::memory_order_release);
                    it = listeners.erase(it);
                    any = true;
                } else {
                    ++it;
                }
            }
            return any;
        }
        bool removeById(unsigned long id) override {
            return removeIf([id](const Entry& e) { return e.id == id; });
        }
        bool holds(unsigned long id) const override {
            std::lock_guard<std::mutex> lock(mutex);
            for (auto& l : listeners)
                if (l->id == id) return true;
            return false;
        }
    };

    ofEventListener subscribe(const of_priv::ListenerKey& key, Callback cb, int priority) {
        const unsigned long id = registry_->add(key, std::move(cb), priority);
        if (id == 0) return {};
        return ofEventListener(registry_, id);
    }

    std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
};

// void(T&) member listener
template <class T, class Obj, class Arg>
void ofAddListener(ofEvent<T>& event, Obj* obj, void (Obj::*method)(Arg&),
                   int prio = OF_EVENT_ORDER_AFTER_APP) {
    event.add(
        of_priv::makeKey(obj, method), [obj, method](const void*, T& a) { (obj->*method)(a); }, prio);
}
// void(const void* sender, T&) member listener
template <class T, class Obj, class Arg>
void ofAddListener(ofEvent<T>& event, Obj* obj, void (Obj::*method)(const void*, Arg&),
                   int prio = OF_EVENT_ORDER_AFTER_APP) {
    event.add(
        of_priv::makeKey(obj, method), [obj, method](const void* s, T& a) { (obj->*method)(s, a); }, prio);
}
// void(T&) free-function listener
template <class T, class Arg>
void ofAddListener(ofEvent<T>& event, void (*fn)(Arg&), int prio = OF_EVENT_ORDER_AFTER_APP) {
    event.add(
        of_priv::makeKey(nullptr, fn), [fn](const void*, T& a) { fn(a); }, prio);
}

template <class T, class Obj, class Arg>
void ofRemoveListener(ofEvent<T>& event, Obj* obj, void (Obj::*method)(Arg&),
                      int = OF_EVENT_ORDER_AFTER_APP) {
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

template <class T> void ofNotifyEvent(ofEvent<T>& event, T& args) {
    event.notify(nullptr, args);
}
template <class T> void ofNotifyEvent(ofEvent<T>& event, T& args, const void* sender) {
    event.notify(sender, args);
}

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
