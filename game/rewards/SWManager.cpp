/*
 * Runs a spin from the button press to the payout. Spin only raises flags and starts winnerCheck;
 * onUpdate sees `activate`, gives the push and turns the wheel a little each frame. Meanwhile
 * winnerCheck samples the turn until two looks agree, then leaves it to showResult to pick the
 * nearest segment, pay it and tell the receivers. `spinning_` spans the time from the press until
 * the wheel is found still: it holds off a second Spin and the back key, and tells onDisable that
 * a draw has to be given back.
 */
#include "game/rewards/SWManager.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/rewards/DateBinary.h"
#include "game/frontend/MainMenu_Manager.h"
#include "game/rewards/SpinResultsReceiver.h"
#include "game/sound/SoundManager.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "game/state/StoreScriptHandler.h"
#include "game/util/Ui.h"

namespace furrow::game {

namespace {
constexpr const char* kSegmentTag = "SWElement";
constexpr float kStillCheck = 0.4f;  // seconds between two looks at the wheel
constexpr float kSteps = 2000.0f;    // quantisation of the rotation

// The first active object of that name in the running scenes.
Object* findNamed(Engine& engine, std::string_view name) {
    std::vector<Object*> open = engine.roots();
    while (!open.empty()) {
        Object* o = open.back();
        open.pop_back();
        // An inactive object is dropped together with everything below it.
        if (!o->activeInHierarchy()) continue;
        if (o->name() == name) return o;
        // Children go on the stack last to first, so the first child is the next one taken off.
        for (size_t i = o->childCount(); i-- > 0;) open.push_back(o->child(i));
    }
    return nullptr;
}

glm::vec2 screenCentre(Object& o) {
    auto* rt = o.getComponent<ui::RectTransform>();
    return rt ? rt->screenRect().centre() : glm::vec2(o.transform().position());
}

// The number a segment's label holds, when it has a label holding one.
std::optional<int> segmentNumber(Object& segment) {
    for (ui::Text* t : segment.getComponentsInChildren<ui::Text>()) {
        int v = 0;
        const std::string& s = t->text;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole label must be the number: "50" gives 50, while "x50", "50 coins" or a number
        // too large for an int is passed over and the next label is tried.
        if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return v;
    }
    return std::nullopt;
}

float randomBetween(float lo, float hi) {
    static std::mt19937 random{std::random_device{}()};
    // The distribution needs its lower bound first, so equal or swapped bounds return `lo` without
    // a draw.
    return lo < hi ? std::uniform_real_distribution<float>(lo, hi)(random) : lo;
}
}  // namespace

void SWManager::reflect(Reflector<SWManager>& r) {
    using S = SWManager;
    r.field("numOfDraws", &S::numOfDraws)
        .field("impulse", &S::impulse)
        .field("friction", &S::friction)
        .field("randomImpulse", &S::randomImpulse)
        .field("variation", &S::variation)
        .field("activate", &S::activate)
        .field("speed", &S::speed)
        .field("rotationSpeed", &S::rotationSpeed)
        .field("winner", &S::winner)
        .field("centerPos", &S::centerPos)
        .field("drawElements", &S::drawElements)
        .field("go", &S::go)
        .field("radiusX", &S::radiusX)
        .field("radiusY", &S::radiusY)
        .field("isCircular", &S::isCircular)
        .field("vertical", &S::vertical)
        .field("faceOutward", &S::faceOutward)
        .field("claimText", &S::claimText)
        .field("spinPanelBackBtn", &S::spinPanelBackBtn)
        .field("claimPanel", &S::claimPanel)
        .field("claimAmountText", &S::claimAmountText)
        .field("pointPos", &S::pointPos)
        .field("timer", &S::timer)
        .field("SpinButton", &S::SpinButton)
        .field("SendMessageGO", &S::SendMessageGO)
        .field("longestSpin", &S::longestSpin);
    r.op("Spin", &S::Spin).op("Back", &S::Back);
    r.check([](const S& s, const Object*) -> std::optional<std::string> {
        // untilStill relies on this limit to end: with NaN or infinity its test would never be
        // true, and a wheel without friction would be waited on for ever.
        if (!std::isfinite(s.longestSpin) || s.longestSpin <= 0.0f)
            return fmt::format("longestSpin must be a number of seconds above 0, not {}", s.longestSpin);
        return std::nullopt;
    });
}

void SWManager::onStart() {
    // A circular wheel ignores the radiusY set in the scene.
    if (isCircular) radiusY = radiusX;
    if (Object* debug = findNamed(engine(), "SWDebugText"); debug && !claimText)
        claimText = Ref<ui::Text>(debug->getComponent<ui::Text>());
    else if (!debug)
        logInfo("SW: SWDebugText not found. Rename a text element in the canvas as SWDebugText");
    if (Object* button = findNamed(engine(), "SWButton"))
        SpinButton = Ref<ui::Button>(button->getComponent<ui::Button>());
    else
        logInfo("SW: SWButton not found. Rename the Spin Button in the canvas as SWButton");
    layOut();
}

// Where the layout puts a segment at `angle` (clockwise from straight above the centre).
glm::vec3 SWManager::pointAt(float angle) const {
    // Angle 0 gives sine 0 and cosine 1, straight above the centre; a quarter turn gives 1 and 0,
    // so with radiusX 100 the point lies 100 units to the right.
    const float across = centerPos.x + std::sin(angle) * radiusX, along = std::cos(angle) * radiusY;
    if (vertical) return {across, centerPos.y + along, centerPos.z};
    return {across, centerPos.y, centerPos.z + along};
}

void SWManager::layOut() {
    SceneLoader* loader = engine().service<SceneLoader>();
    const size_t n = drawElements.size();
    const float pi = static_cast<float>(M_PI);
    for (size_t i = 0; i < n; ++i) {
        // The angle comes from the index in the full list, so a missing element leaves a gap
        // instead of moving its neighbours. With 8 elements, index 2 gets 2/8 of a turn, 90
        // degrees, right of the centre.
        const float angle = float(i) / float(n) * 2.0f * pi;
        pointPos = pointAt(angle);
        Object* copy = drawElements[i].empty() || !loader ? nullptr : loader->instantiate(drawElements[i], &object());
        if (!copy) {
            logInfo("SW: The element {} is null on the Spinning Wheel", i);
            continue;
        }
        if (auto* rt = copy->getComponent<ui::RectTransform>()) {
            // Both anchors sit in the middle of the parent, so anchoredPosition is measured from
            // there.
            rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
            rt->anchoredPosition = glm::vec2(pointPos);
        }
        // Layout angles run clockwise but a positive turn about z is anticlockwise, hence the
        // minus: the segment at 90 degrees is turned by -90 and its top points right, to the rim.
        const float turn = faceOutward ? -angle : 0.0f;
        copy->transform().setLocalRotation(glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)));
        go = Ref<Object>(copy);
    }
}

void SWManager::Spin() {
    SoundManager::click();
    if (spinning_ || numOfDraws <= 0) {
        logError("SW: a spin was asked for while {}", spinning_ ? "the wheel still turns" : "no spins are left");
        return;
    }
    // Set before the sequence starts, so another press is refused until the wheel has been found
    // still.
    spinning_ = true;
    activate = true;
    setActive(spinPanelBackBtn, false);
    startSequence(winnerCheck());
}

void SWManager::Back() {
    if (spinning_) return;
    MainMenu_Manager* menu = MainMenu_Manager::msh.get();
    if (!menu) return;
    if (claimPanel && claimPanel->activeInHierarchy()) menu->ClaimSpinReward();
    else menu->SpinWheel_Panel_Status(false);
}

void SWManager::onDisable() {
    // A wheel at rest has no draw to return, so hiding it must not add one.
    if (!spinning_) return;
    spinning_ = false;
    ++numOfDraws;
    // Without this the wheel would go on turning from its old speed when it is shown again.
    speed = glm::vec3(0.0f);
    activate = false;
    setInteractable(SpinButton, true);
    setActive(spinPanelBackBtn, true);
}

void SWManager::onUpdate() {
    if (activate) {
        setInteractable(SpinButton, false);
        if (randomImpulse) impulse = randomBetween(impulse - variation, impulse + variation);
        speed = glm::vec3(0.0f, impulse, 0.0f);
        // The push is given once for each spin; left set, it would reset the speed every frame and
        // the wheel would never slow down.
        activate = false;
    }
    if (speed == glm::vec3(0.0f)) return;
    timer = engine().clock().frameTime() * friction;
    // The share of speed lost this frame. With friction 1.2 and a frame of 1/60 s it is 0.02, so
    // 15 falls to 14.7. A long frame could give more than 1 and turn the wheel backwards; the
    // clamp makes it stop instead.
    const float t = std::clamp(timer, 0.0f, 1.0f);
    speed = speed + (glm::vec3(0.0f) - speed) * t;
    const float degrees = speed.y * rotationSpeed;
    transform().setLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)) * transform().localRotation());
}

// The turn as a pair of quantised quaternion parts (the one about the
// screen's normal and the real one): the normal part alone barely changes
// near half a turn, where a wheel still moving would look stopped.
glm::ivec2 SWManager::quantisedTurn() const {
    // For example, from 180 to 182 degrees the z part stays at 2000 after rounding, while the w
    // part goes from 0 to -35.
    const glm::quat q = transform().localRotation();
    return {static_cast<int>(std::nearbyint(q.z * kSteps)), static_cast<int>(std::nearbyint(q.w * kSteps))};
}

Sequence SWManager::winnerCheck() {
    // The draw is taken at the start of the spin, which is why onDisable adds one back when the
    // spin is cut short.
    --numOfDraws;
    co_await untilStill();
    // Cleared before the result is shown, so hiding the wheel from the pop-up onwards does not
    // give back a draw that has been used.
    spinning_ = false;
    // onUpdate switched the button off at the push; after the last draw it stays off.
    if (numOfDraws > 0) setInteractable(SpinButton, true);
    // A spin that pays nothing gives the way out back; a win leads out through its pop-up.
    if (!showResult()) setActive(spinPanelBackBtn, true);
}

Sequence SWManager::untilStill() {
    glm::ivec2 r = quantisedTurn();
    float waited = 0.0f;
    for (;;) {
        co_await wait(kStillCheck);
        waited += kStillCheck;
        const glm::ivec2 now = quantisedTurn();
        setText(claimText, "Spinning...");
        // Tested before the time limit, so a wheel that has come to rest just at the limit ends
        // normally, without the error line.
        if (now == r) co_return;
        r = now;
        // The limit is only looked at every 0.4 s: with longestSpin at 1 the wheel is stopped at
        // the third look, after 1.2 s.
        if (waited >= longestSpin) {
            logError("SW: the wheel was still turning after {:g} s (friction {:g}); it was stopped there", waited, friction);
            // onUpdate would otherwise keep turning the wheel while the nearest segment is being
            // measured.
            speed = glm::vec3(0.0f);
            co_return;
        }
    }
}

bool SWManager::showResult() {
    Object* bar = findNamed(engine(), "SWWinBar");
    if (!bar) {
        logError("SW: No winning bar found. Rename a canvas element as SWWinBar.");
        return false;
    }
    Object* won = closestSegment(*bar);
    if (!won) return false;
    winner = Ref<Object>(won);
    const bool paid = award(*won);
    // The receivers are told the winner's name even when award paid nothing.
    tellResults(won->name());
    return paid;
}

Object* SWManager::closestSegment(Object& winBar) const {
    // The wheel has just been turning, so the layout is brought up to date before screen positions
    // are compared.
    if (ui::UiSystem* ui = ui::UiSystem::of(engine())) ui->layout();  // where everything is drawn now
    const std::vector<Object*> segments = engine().findAllWithTag(kSegmentTag);
    const glm::vec2 bar = screenCentre(winBar);
    Object* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Object* s : segments) {
        const glm::vec2 d = screenCentre(*s) - bar;
        // Squared distances rank the same as real ones. On a tie the segment found first is kept,
        // and without any segments the result stays null.
        if (const float d2 = glm::dot(d, d); d2 < bestDistance) {
            bestDistance = d2;
            best = s;
        }
    }
    return best;
}

bool SWManager::award(Object& won) {
    const std::optional<int> number = segmentNumber(won);
    if (!number) {
        setText(claimText, "Winner " + won.name() + "!");
        return false;
    }
    // Worked out in 64 bits so the range test sees the true product: a label of 50 pays 5000, but
    // 30000000 would make 3000000000, more than an int holds, and is refused.
    const std::int64_t amount = std::int64_t{*number} * 100;
    if (amount < 0 || amount > std::numeric_limits<int>::max()) {
        logError("SW: segment {} holds {}, which pays no coins", won.path(), *number);
        setText(claimText, "Winner " + won.name() + "!");
        return false;
    }
    setText(claimText, fmt::format("You Won {} Cash", amount));
    AssignReward(static_cast<int>(amount));
    return true;
}

void SWManager::AssignReward(int amount) {
    {
        // The inner braces end the transaction before the pop-up is opened, so the player is shown
        // a win that has been committed.
        auto win = Prefs::transaction();
        keys::LastWatchedTime.set(dateBinary::write(WallClock::now()));
        if (StoreScriptHandler* wallet = StoreScriptHandler::storeScript.get()) wallet->AddRandomCoins(amount);
        win.commit();
    }
    logInfo("SW: {} coins won", amount);
    setText(claimAmountText, fmt::format("+{}", amount));
    setActive(claimPanel, true);
}

void SWManager::tellResults(const std::string& name) {
    Object* to = SendMessageGO.get();
    if (!to) return;
    // One object may carry several receivers; each gets the name, and its other components are
    // passed over.
    for (const auto& c : to->components())
        if (auto* receiver = dynamic_cast<SpinResultsReceiver*>(c.get())) receiver->Results(name);
}

}  // namespace furrow::game
