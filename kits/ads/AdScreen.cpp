/*
 * Runs one full-screen ad from begin until it closes. Each update adds real frame time to two
 * clocks: the time on screen, which governs the close button and the self-closing fault, and the
 * time of video played, which governs the reward. Button listeners and updates both end the ad
 * through leave, and the outcome reaches the network through the callbacks in Play.
 */
#include "kits/ads/AdScreen.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace furrow::kits::ads {

namespace {
void setActive(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}
template <class T>
void setActive(const Ref<T>& c, bool on) {
    if (T* p = c.get()) p->object().setActive(on);
}
// The listener holds a Ref to the owner and checks it before calling, because fn captures a raw
// this that must not be used once the screen is gone.
void listen(const Ref<ui::Button>& button, Component& owner, std::function<void()> fn) {
    if (ui::Button* b = button.get()) b->clickListeners.push_back([self = Ref<Component>(&owner), fn = std::move(fn)] {
        if (self) fn();
    });
}
}  // namespace

void AdScreen::reflect(Reflector<AdScreen>& r) {
    r.field("creatives", &AdScreen::creatives)
        .field("closeButton", &AdScreen::closeButton)
        .field("card", &AdScreen::card)
        .field("countdown", &AdScreen::countdown)
        .field("progress", &AdScreen::progress)
        .field("confirmPanel", &AdScreen::confirmPanel)
        .field("confirmClose", &AdScreen::confirmClose)
        .field("confirmResume", &AdScreen::confirmResume)
        .field("status", &AdScreen::status)
        .field("rewardIn", &AdScreen::rewardIn)
        .field("rewardGranted", &AdScreen::rewardGranted);
}

// Call this once per screen: the clocks and the closed flag are not reset, and a second call would
// add every listener again.
void AdScreen::begin(Play play) {
    play_ = std::move(play);
    begun_ = true;
    // The index wraps around the list: with 3 creatives, creative 7 shows entry 1.
    for (size_t i = 0; i < creatives.size(); ++i)
        setActive(creatives[i], creatives.empty() ? false : static_cast<int>(i) == play_.creative % static_cast<int>(creatives.size()));
    setActive(closeButton, false);
    setActive(confirmPanel, false);
    setActive(countdown, play_.video);
    setActive(progress, play_.video);
    listen(closeButton, *this, [this] { tapClose(); });
    listen(confirmClose, *this, [this] { leave(); });
    listen(confirmResume, *this, [this] { setActive(confirmPanel, false); });
    listen(card, *this, [this] {
        if (play_.clicked) play_.clicked();
    });
    refresh();
}

bool AdScreen::closable() const { return closeButton && closeButton->object().activeInHierarchy(); }
bool AdScreen::asking() const { return confirmPanel && confirmPanel->activeInHierarchy(); }

void AdScreen::onUpdate() {
    if (!begun_ || closed_) return;
    const double dt = engine().clock().realFrameTime();
    shown_ += dt;
    // A stall or an open question stops only the video's clock. The time on screen runs on, so the
    // close button still appears during a stall.
    const bool stalled = play_.stalled && play_.stalled();
    if (play_.video && !watched_ && !stalled && !asking()) {
        played_ = std::min(play_.seconds, played_ + dt);
        if (played_ >= play_.seconds) {
            watched_ = true;
            if (play_.earned) play_.earned();
            // The earned callback may itself have closed the ad, in which case nothing more may be
            // touched this frame.
            if (closed_) return;
        }
    }
    if (play_.closesItselfAfter && shown_ >= *play_.closesItselfAfter) {
        leave();
        return;
    }
    // A finished video can be closed at once, even when it is shorter than the close delay.
    if (shown_ >= play_.closeDelay || watched_) setActive(closeButton, true);
    setActive(status, stalled && play_.video && !watched_);
    refresh();
}

void AdScreen::refresh() {
    if (!play_.video) return;
    if (countdown) {
        // Rounding up keeps the count above zero until the end: 15 s with 3.2 s played shows 12.
        const int left = static_cast<int>(std::ceil(play_.seconds - played_));
        std::string text = watched_ ? rewardGranted : rewardIn;
        if (const size_t at = text.find('#'); at != std::string::npos) text.replace(at, 1, std::to_string(left));
        countdown->text = text;
    }
    if (progress) progress->fillAmount = static_cast<float>(play_.seconds > 0 ? played_ / play_.seconds : 1.0);
}

void AdScreen::tapClose() {
    // Only an unfinished video asks first, and only if the prefab has a panel for it; in other
    // cases the tap closes the ad.
    if (play_.video && !watched_ && confirmPanel) {
        setActive(confirmPanel, true);
        return;
    }
    leave();
}

void AdScreen::leave() {
    if (closed_) return;
    // Set before the callback, so that a call coming back in here returns early and closed is
    // reported once.
    closed_ = true;
    if (play_.closed) play_.closed();
}

}  // namespace furrow::kits::ads
