// Subscription of a control window widget to the hub's four pointer events (move, click, release,
// drag), for the widgets that follow the pointer with handlers named after those events.
#pragma once

#include "eventsObject.h"

template <class Widget> void addPointerListeners(eventsObject& hub, Widget* widget, int priority) {
    ofAddListener(hub.mouseMoveEvent, widget, &Widget::mouseMove, priority);
    ofAddListener(hub.mouseClicEvent, widget, &Widget::mouseClic, priority);
    ofAddListener(hub.mouseReleasedEvent, widget, &Widget::mouseReleased, priority);
    ofAddListener(hub.mouseDragEvent, widget, &Widget::mouseDrag, priority);
}

template <class Widget> void removePointerListeners(eventsObject& hub, Widget* widget) {
    ofRemoveListener(hub.mouseMoveEvent, widget, &Widget::mouseMove);
    ofRemoveListener(hub.mouseClicEvent, widget, &Widget::mouseClic);
    ofRemoveListener(hub.mouseReleasedEvent, widget, &Widget::mouseReleased);
    ofRemoveListener(hub.mouseDragEvent, widget, &Widget::mouseDrag);
}
