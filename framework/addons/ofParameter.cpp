// Parameter groups: an ordered list of handles on shared parameter values, found by name or position.
// Leans on ofParameter's shared-value handles (ofParameter.h); groups nest by holding group handles.
#include "ofParameter.h"

ofParameterGroup::ofParameterGroup() : obj(std::make_shared<Data>()) {}

ofParameterGroup::ofParameterGroup(const std::string& name) : obj(std::make_shared<Data>()) {
    obj->name = name;
}

void ofParameterGroup::add(const ofAbstractParameter& parameter) {
    // Stores a fresh handle rather than the caller's object, so the argument may go out of scope;
    // a name already present is not rejected.
    obj->members.push_back(parameter.newReference());
}

void ofParameterGroup::clear() {
    // Empties the list for every group handle that shares this Data, not just this one.
    obj->members.clear();
}

int ofParameterGroup::size() const {
    return static_cast<int>(obj->members.size());
}

int ofParameterGroup::getPosition(const std::string& name) const {
    // Names are read live from the members, so a rename through another handle counts at once.
    for (size_t i = 0; i < obj->members.size(); ++i)
        if (obj->members[i]->getName() == name) return static_cast<int>(i);
    return -1;
}

bool ofParameterGroup::contains(const std::string& name) const {
    return getPosition(name) >= 0;
}

ofAbstractParameter& ofParameterGroup::get(const std::string& name) const {
    int pos = getPosition(name);
    if (pos < 0) throw std::out_of_range("ofParameterGroup " + obj->name + ": no parameter named " + name);
    // Refers to the group's own handle, so setting it changes the shared value.
    return *obj->members[pos];
}

ofAbstractParameter& ofParameterGroup::get(int position) const {
    if (position < 0 || position >= size())
        throw std::out_of_range("ofParameterGroup " + obj->name + ": position out of range");
    return *obj->members[position];
}

std::string ofParameterGroup::getName() const {
    return obj->name;
}

void ofParameterGroup::setName(const std::string& name) {
    obj->name = name;
}

std::string ofParameterGroup::toString() const {
    std::string out;
    // A nested group's text goes in unindented: group "a" holding "b" at 1 gives "a: b: 1" and
    // then a blank line.
    for (auto& m : obj->members)
        out += m->getName() + ": " + m->toString() + "\n";
    return out;
}

std::shared_ptr<ofAbstractParameter> ofParameterGroup::newReference() const {
    // The copy shares obj, so a nested group shows members added later through the original.
    return std::make_shared<ofParameterGroup>(*this);
}
