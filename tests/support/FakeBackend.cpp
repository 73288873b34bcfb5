// The headless backend: every operation updates a record that tests inspect; waiting advances the
// fake clock instead of sleeping.
#include "FakeBackend.h"

#include <algorithm>

namespace platform {

bool FakeBackend::init() {
    return initOk;
}

void FakeBackend::terminate() {
    // The records are only marked, not freed, so a test can still read a window after shutdown.
    for (auto& w : allWindows)
        w->destroyed = true;
    current_ = nullptr;
}

NativeWindow* FakeBackend::createWindow(const WindowSpec& desc, NativeWindow* share) {
    auto w = std::make_unique<FakeWindow>();
    w->desc = desc;
    w->title = desc.title;
    w->width = desc.width;
    w->height = desc.height;
    w->shown = desc.visible;
    w->frameTop = desc.decorated ? titleBarHeight : 0;
    w->share = static_cast<FakeWindow*>(share);
    // The raw pointer is taken before the move below empties w. It stays valid as allWindows
    // grows, because the vector moves the owning pointers and not the windows.
    if (w->shown) stacking_.push_back(w.get());
    allWindows.push_back(std::move(w));
    return allWindows.back().get();
}

void FakeBackend::destroyWindow(NativeWindow* w) {
    if (!w) return;
    fake(w)->destroyed = true;
    fake(w)->sink = nullptr;
    if (current_ == w) current_ = nullptr;
}

void FakeBackend::setEventSink(NativeWindow* w, WindowEvents* sink) {
    if (w) w->sink = sink;
}

void FakeBackend::makeCurrent(NativeWindow* w) {
    // Making the current window current again costs no switch, while releasing the context with
    // null counts as one.
    if (w != current_) ++contextSwitches;
    current_ = w;
}

void FakeBackend::swapBuffers(NativeWindow* w) {
    if (w) ++fake(w)->swaps;
}

// A request to a window the manager holds waits for it; any other is made at once.
namespace {
// A window shown but not yet taken in hand by runManager does not count as held, so its moves and
// sizes still apply directly.
bool heldByManager(const FakeBackend& b, const FakeWindow& w) {
    return b.manager.running && w.shown && w.managed;
}
void noteRequest(FakeWindow& w) {
    // Only the first request since the last manager run copies the present geometry; later ones
    // overwrite just their own half. For a window at (5, 5) of 800x600, setSize to 1024x768 and
    // then setPos to (10, 20) leave one request: (10, 20) at 1024x768.
    if (w.requestWaiting) return;
    w.requestWaiting = true;
    w.askedX = w.x;
    w.askedY = w.y;
    w.askedWidth = w.width;
    w.askedHeight = w.height;
}
} // namespace

void FakeBackend::setSize(NativeWindow* w, int width, int height) {
    if (!w) return;
    FakeWindow& f = *fake(w);
    if (heldByManager(*this, f)) {
        noteRequest(f);
        f.askedWidth = width;
        f.askedHeight = height;
        return;
    }
    f.width = width;
    f.height = height;
}

void FakeBackend::getSize(NativeWindow* w, int& width, int& height) const {
    width = w ? fake(w)->width : 0;
    height = w ? fake(w)->height : 0;
}

void FakeBackend::setPos(NativeWindow* w, int x, int y) {
    if (!w) return;
    FakeWindow& f = *fake(w);
    if (heldByManager(*this, f)) {
        noteRequest(f);
        f.askedX = x;
        f.askedY = y;
        return;
    }
    // Read once, when the manager takes the window in hand: a place given while hidden is kept
    // then, unless the manager overrides it.
    if (!f.shown) f.placeGiven = true;
    f.x = x;
    f.y = y;
}

void FakeBackend::getPos(NativeWindow* w, int& x, int& y) const {
    x = w ? fake(w)->x : 0;
    y = w ? fake(w)->y : 0;
}

void FakeBackend::getFrameExtents(NativeWindow* w, int& l, int& t, int& r, int& b) const {
    if (w && !fake(w)->shown) ++hiddenFrameQueries;
    l = r = b = 0;
    t = w ? fake(w)->frameTop : 0;
}

void FakeBackend::setTitle(NativeWindow* w, const std::string& title) {
    if (w) fake(w)->title = title;
}

std::string FakeBackend::getTitle(NativeWindow* w) const {
    return w ? fake(w)->title : std::string();
}

void FakeBackend::showAndFocus(NativeWindow* w) {
    if (!w) return;
    for (auto& other : allWindows)
        other->focused = false;
    fake(w)->shown = true;
    fake(w)->focused = true;
    // Removing the window before adding it again raises it to the top and keeps it in the stack
    // once; for a window shown for the first time nothing is removed.
    stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), fake(w)), stacking_.end());
    stacking_.push_back(fake(w));
}

bool FakeBackend::awaitPlace(NativeWindow* w, int x, int y, int width, int height, double seconds) {
    // The manager runs even for a null window. The clock moves only when a real window does not
    // stand as asked, and then by the full time.
    runManager();
    if (!w) return false;
    const FakeWindow& f = *fake(w);
    if (f.shown && f.x == x && f.y == y && f.width == width && f.height == height) return true;
    clock += seconds;
    return false;
}

bool FakeBackend::standsAt(NativeWindow* w, int x, int y, int width, int height) const {
    ++placeQueries;
    if (!w) return false;
    const FakeWindow& f = *fake(w);
    return f.shown && f.x == x && f.y == y && f.width == width && f.height == height;
}

void FakeBackend::runManager() {
    if (!manager.running) return;
    for (auto& w : allWindows) {
        if (w->destroyed || !w->shown) continue;
        if (!w->managed) {
            w->managed = true;
            if (manager.overrides || !w->placeGiven) {
                w->x = manager.x;
                w->y = manager.y;
            }
        }
        if (w->requestWaiting) {
            w->requestWaiting = false;
            // Read before the count goes down: with ownPlaces 1 this request lands at the
            // manager's place and the next where asked, while -1 is never decremented and so holds
            // for every request. A move and a size merged into one request use up one.
            const bool own = manager.ownPlaces != 0;
            if (manager.ownPlaces > 0) --manager.ownPlaces;
            w->x = own ? manager.x : w->askedX;
            w->y = own ? manager.y : w->askedY;
            w->width = w->askedWidth;
            w->height = w->askedHeight;
        }
    }
}

std::vector<FakeWindow*> FakeBackend::stacking() const {
    std::vector<FakeWindow*> out;
    // Destroyed windows stay in stacking_, so they are filtered out here.
    for (FakeWindow* w : stacking_)
        if (!w->destroyed) out.push_back(w);
    return out;
}

bool FakeBackend::isFocused(NativeWindow* w) const {
    return w && fake(w)->focused;
}

void FakeBackend::enterFullscreen(NativeWindow* w, int screenIndex) {
    if (!w || screenIndex < 0 || screenIndex >= int(screens_.size())) return;
    const ScreenInfo& s = screens_[screenIndex];
    fake(w)->fullscreenScreen = screenIndex;
    fake(w)->x = s.x;
    fake(w)->y = s.y;
    fake(w)->width = s.width;
    fake(w)->height = s.height;
}

void FakeBackend::exitFullscreen(NativeWindow* w, int x, int y, int width, int height) {
    if (!w) return;
    fake(w)->fullscreenScreen = -1;
    if (heldByManager(*this, *fake(w))) {
        // Both calls merge into one waiting request, so leaving full screen uses up at most one of
        // ownPlaces.
        setSize(w, width, height);
        setPos(w, x, y);
        return;
    }
    // Written directly, since setPos would mark a hidden window as having been given its place.
    fake(w)->x = x;
    fake(w)->y = y;
    fake(w)->width = width;
    fake(w)->height = height;
}

void FakeBackend::waitEvents(double timeout) {
    // The manager runs and the clock advances before onWait, so the callback sees windows already
    // placed and the time after the wait. Requests it makes of held windows stay pending until the
    // next manager run. A zero or negative timeout is recorded but moves no time.
    runManager();
    waits.push_back(timeout);
    if (timeout > 0) clock += timeout;
    if (onWait) onWait(*this);
}

std::vector<FakeWindow*> FakeBackend::windows() const {
    std::vector<FakeWindow*> out;
    for (auto& w : allWindows)
        if (!w->destroyed) out.push_back(w.get());
    return out;
}

FakeWindow* FakeBackend::findByTitle(const std::string& title) const {
    for (auto& w : allWindows)
        if (!w->destroyed && w->title == title) return w.get();
    return nullptr;
}

// Bypasses any waiting request and needs a non-null window. The counter is how the change is told;
// setSize and setPos leave it alone.
void FakeBackend::giveGeometry(FakeWindow* w, int x, int y, int width, int height) {
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    ++w->geometryChanges;
}

unsigned FakeBackend::geometryChanges(NativeWindow* w) const {
    return w ? fake(w)->geometryChanges : 0;
}

void FakeBackend::changeScreens(std::vector<ScreenInfo> s) {
    screens_ = std::move(s);
    // The count is what tells of the change; setScreens replaces the list without it.
    ++displayChangeCount;
}

} // namespace platform
