// Named values with a range and a change event, and named groups of them.
// Copies of an ofParameter share one value, so a group holds references to its members' values.
#pragma once

#include "ofEvents.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

template <typename T> class ofParameter;

class ofAbstractParameter {
public:
    virtual ~ofAbstractParameter() = default;

    virtual std::string getName() const = 0;
    virtual void setName(const std::string& name) = 0;
    virtual std::string toString() const = 0;
    // Sets the value from its text form; text that does not read as a value leaves it unchanged.
    virtual void fromString(const std::string& text) = 0;
    virtual std::string type() const = 0;
    // A new handle on the same shared value.
    virtual std::shared_ptr<ofAbstractParameter> newReference() const = 0;

    template <typename T> bool isOfType() const {
        return dynamic_cast<const ofParameter<T>*>(this) != nullptr;
    }

    // The parameter as its concrete type; throws std::bad_cast when it is of another type.
    template <typename T> ofParameter<T>& cast() { return dynamic_cast<ofParameter<T>&>(*this); }
    template <typename T> const ofParameter<T>& cast() const {
        return dynamic_cast<const ofParameter<T>&>(*this);
    }
};

namespace of_priv {
template <typename T> std::string parameterTypeName() {
    if (std::is_same<T, float>::value) return "float";
    if (std::is_same<T, int>::value) return "int";
    if (std::is_same<T, bool>::value) return "bool";
    if (std::is_same<T, double>::value) return "double";
    return "value";
}

// Reads a value from text the way the framework's ofTo* conversions do; false when nothing reads.
template <typename T> bool parameterFromString(const std::string& text, T& out) {
    std::istringstream in(text);
    T v{};
    if (!(in >> v)) return false;
    out = v;
    return true;
}
template <> inline bool parameterFromString<bool>(const std::string& text, bool& out) {
    if (text == "true" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "0") {
        out = false;
        return true;
    }
    return false;
}
} // namespace of_priv

template <typename T> class ofParameter : public ofAbstractParameter {
public:
    ofParameter() : obj(std::make_shared<Value>()) {}
    ofParameter(const T& v) : obj(std::make_shared<Value>()) { obj->value = v; }
    ofParameter(const std::string& name, const T& v) : obj(std::make_shared<Value>()) {
        obj->name = name;
        obj->value = v;
    }
    ofParameter(const std::string& name, const T& v, const T& min, const T& max)
        : obj(std::make_shared<Value>()) {
        obj->name = name;
        obj->value = v;
        obj->min = min;
        obj->max = max;
    }

    // Copies share the value (as handles do).
    ofParameter(const ofParameter&) = default;
    ofParameter& operator=(const ofParameter& other) {
        set(other.get());
        return *this;
    }
    ofParameter& operator=(const T& v) {
        set(v);
        return *this;
    }

    ofParameter<T>& set(const T& v) {
        obj->value = v;
        T copy = obj->value;
        ofNotifyEvent(obj->changedE, copy, this);
        return *this;
    }
    ofParameter<T>& set(const std::string& name, const T& v) {
        setName(name);
        return set(v);
    }
    ofParameter<T>& set(const std::string& name, const T& v, const T& min, const T& max) {
        setName(name);
        obj->min = min;
        obj->max = max;
        return set(v);
    }

    const T& get() const { return obj->value; }
    operator const T&() const { return obj->value; }
    const T* operator->() const { return &obj->value; }

    void setMin(const T& min) { obj->min = min; }
    void setMax(const T& max) { obj->max = max; }
    const T& getMin() const { return obj->min; }
    const T& getMax() const { return obj->max; }

    std::string getName() const override { return obj->name; }
    void setName(const std::string& name) override { obj->name = name; }
    std::string toString() const override {
        std::ostringstream out;
        out << obj->value;
        return out.str();
    }
    void fromString(const std::string& text) override {
        T v{};
        if (of_priv::parameterFromString(text, v)) set(v);
    }
    std::string type() const override { return of_priv::parameterTypeName<T>(); }
    std::shared_ptr<ofAbstractParameter> newReference() const override {
        return std::make_shared<ofParameter<T>>(*this);
    }

    // Raised with the new value after every set, on the setting thread.
    ofEvent<T>& changedE() { return obj->changedE; }

    template <class Obj, class Arg>
    void addListener(Obj* listener, void (Obj::*method)(Arg&), int prio = OF_EVENT_ORDER_AFTER_APP) {
        ofAddListener(obj->changedE, listener, method, prio);
    }
    template <class Obj, class Arg>
    void removeListener(Obj* listener, void (Obj::*method)(Arg&), int prio = OF_EVENT_ORDER_AFTER_APP) {
        ofRemoveListener(obj->changedE, listener, method, prio);
    }

    // True when both handles refer to one value.
    bool sharesValueWith(const ofParameter<T>& other) const { return obj == other.obj; }

private:
    struct Value {
        std::string name;
        T value{};
        T min{};
        T max{};
        ofEvent<T> changedE;
    };
    std::shared_ptr<Value> obj;
};

// An ordered, named set of parameters; members are held by reference to their shared values.
class ofParameterGroup : public ofAbstractParameter {
public:
    ofParameterGroup();
    explicit ofParameterGroup(const std::string& name);

    // Adds a handle on the parameter's value; a later change through either is seen by both.
    void add(const ofAbstractParameter& parameter);
    void clear();

    int size() const;
    bool contains(const std::string& name) const;
    // Position of the first member of that name, or -1.
    int getPosition(const std::string& name) const;

    // Members by name (the first of that name) or position; throw std::out_of_range when absent.
    ofAbstractParameter& get(const std::string& name) const;
    ofAbstractParameter& get(int position) const;
    ofAbstractParameter& operator[](const std::string& name) const { return get(name); }
    ofAbstractParameter& operator[](int position) const { return get(position); }

    template <typename T> ofParameter<T>& get(const std::string& name) const { return get(name).cast<T>(); }
    template <typename T> ofParameter<T>& get(int position) const { return get(position).cast<T>(); }
    ofParameter<float>& getFloat(const std::string& name) const { return get<float>(name); }
    ofParameter<int>& getInt(const std::string& name) const { return get<int>(name); }
    ofParameter<bool>& getBool(const std::string& name) const { return get<bool>(name); }

    std::string getName() const override;
    void setName(const std::string& name) override;
    // "name: value" lines, one per member.
    std::string toString() const override;
    void fromString(const std::string&) override {}
    std::string type() const override { return "group"; }
    std::shared_ptr<ofAbstractParameter> newReference() const override;

private:
    struct Data {
        std::string name;
        std::vector<std::shared_ptr<ofAbstractParameter>> members;
    };
    std::shared_ptr<Data> obj;
};
