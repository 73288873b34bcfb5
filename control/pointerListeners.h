// Subscription of a control window widget to the hub's four pointer events (move, click, release,
// drag), for the widgets that follow the pointer with handlers named after those events.
#pragma once

#include "eventsObject.h"

// Adds the four handlers' tokens to the widget's listeners, in the order move, click, release, drag.
template <class Widget>
void addPointerListeners(ofEventListeners& listeners, eventsObject& hub, Widget* widget, int priority) {
    listeners.push(hub.mouseMoveEvent.newListener(widget, &Widget::mouseMove, priority));
    listeners.push(hub.mouseClicEvent.newListener(widget, &Widget::mouseClic, priority));
    listeners.push(hub.mouseReleasedEvent.newListener(widget, &Widget::mouseReleased, priority));
    listeners.push(hub.mouseDragEvent.newListener(widget, &Widget::mouseDrag, priority));
}
