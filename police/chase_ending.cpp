#include "police/chase_ending.h"

#include <algorithm>
#include <limits>

#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/math/scalar.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "police/player_wanted_alert.h"
#include "police/player_wanted_toggle.h"
#include "state/t_money.h"

namespace carpark {

void ChaseEnding::Held::Update(bool now, float dt) {
    if (!now) {
        holding = false;
        seconds = 0;
    } else if (holding) {
        seconds += dt;
    } else {
        holding = true;  // the clock starts from this frame
    }
}

bool ChaseEnding::Held::Reached(float limit) const { return holding && seconds >= limit - Time::kEpsilon; }

void ChaseEnding::OnStarted() {
    player_ = engine().FindWithTag(playerTag);
    if (!player_) {
        engine().log.Error("Chase ending: no object tagged '" + playerTag + "'; a chase can only end by hand.");
        return;
    }
    playerBody_ = player_->Get<Rigidbody>();
    if (!wallet) engine().log.Error("Chase ending: no wallet; fines and rewards are not paid.");
}

void ChaseEnding::OnFrame() {
    SceneObject* car = player_.get();
    if (!PlayerWantedAlert::isPlayerWanted || !car || car->destroying()) {
        busted_ = {};
        escaping_ = {};
        return;
    }
    float nearest = NearestPoliceDistance(*car);
    float dt = engine().time.deltaTime;
    busted_.Update(nearest <= bustedDistance && PlayerSpeed() < bustedSpeed, dt);
    escaping_.Update(nearest > escapeDistance, dt);
    // The two cannot hold together: one needs a police car within bustedDistance, the other none
    // within the (greater) escapeDistance.
    if (busted_.Reached(bustedTime))
        Busted();
    else if (escaping_.Reached(escapeTime))
        Escaped();
}

float ChaseEnding::NearestPoliceDistance(const SceneObject& car) const {
    Vector3 at = car.transform().Position();
    float nearest = std::numeric_limits<float>::infinity();
    engine().ForEachWithTag(policeTag, [&](SceneObject* police) {
        nearest = std::min(nearest, Distance(police->transform().Position(), at));
        return true;
    });
    return nearest;
}

// A car without a body of its own can only be placed, so it stands between placings.
float ChaseEnding::PlayerSpeed() const {
    const Rigidbody* body = playerBody_.get();
    return body ? Magnitude(body->velocity()) * kKmhPerMs : 0.0f;
}

void ChaseEnding::Busted() {
    busted_ = {};
    escaping_ = {};
    PlayerWantedToggle::SetWanted(engine(), false);
    // What the wallet holds, up to the fine: the balance never goes below 0 $.
    int taken = 0;
    if (T_Money* money = wallet.get()) {
        taken = std::clamp(money->GetMoney(), 0, std::max(fine, 0));
        money->ChangeMoney(-taken);
        engine().prefs().Save();
    }
    engine().log.Info("Busted: fine " + FormatInt(taken) + " $");
    ShowNotice(bustedPanel.get(), bustedText.get(), "Busted! -" + T_Money::FormatBalance(taken));
}

void ChaseEnding::Escaped() {
    busted_ = {};
    escaping_ = {};
    PlayerWantedToggle::SetWanted(engine(), false);
    int paid = 0;
    if (T_Money* money = wallet.get()) {
        paid = std::max(reward, 0);
        money->ChangeMoney(paid);
        engine().prefs().Save();
    }
    engine().log.Info("Escaped: reward " + FormatInt(paid) + " $");
    ShowNotice(escapedPanel.get(), escapedText.get(), "Escaped! +" + T_Money::FormatBalance(paid));
}

// One notice at a time: a new one replaces the one showing and has the full time.
void ChaseEnding::ShowNotice(SceneObject* panel, TextLabel* label, std::string text) {
    StopSequence(notice_);
    for (SceneObject* other : {bustedPanel.get(), escapedPanel.get()})
        if (other && other != panel) other->SetActive(false);
    if (label) label->text = std::move(text);
    if (!panel) return;
    panel->SetActive(true);
    notice_ = StartSequence(HideNoticeLater(*panel));
}

Sequence ChaseEnding::HideNoticeLater(Ref<SceneObject> panel) {
    co_await WaitSeconds(panelTime);
    if (panel) panel->SetActive(false);
}

}  // namespace carpark
