#pragma once
// Ends a police chase the way a player earns it. Busted: a police car stays close to the player's
// car while it stands (almost) still; the wallet pays a fine. Escaped: no police car comes near
// for long enough; the wallet gains a reward. Either way the wanted flag is cleared as the hotkey
// clears it, the money is saved at once and a notice panel shows for a few seconds.
//
// It only reads where the cars are, each frame, however they got there: the police drive
// themselves, and a script may place any of them.
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class Rigidbody;
class SceneObject;
class T_Money;
class TextLabel;

class ChaseEnding : public Behaviour {
public:
    std::string playerTag = "Player";
    std::string policeTag = "Police";
    float bustedDistance = 8;   // metres between the cars' positions
    float bustedSpeed = 5;      // km/h: the player's car counts as stopped below it
    float bustedTime = 3;       // seconds, continuously
    float escapeDistance = 60;  // metres: no police car this near
    float escapeTime = 20;      // seconds, continuously
    int32_t fine = 500;         // taken from the wallet, never below 0 $
    int32_t reward = 1000;
    float panelTime = 3;  // seconds a notice shows

    Ref<T_Money> wallet;  // required: fines and rewards go through it
    Ref<SceneObject> bustedPanel;
    Ref<TextLabel> bustedText;
    Ref<SceneObject> escapedPanel;
    Ref<TextLabel> escapedText;

    // Seconds each ending's condition has held so far (0 while it does not).
    double bustedFor() const { return busted_.seconds; }
    double escapingFor() const { return escaping_.seconds; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    // How long a condition has held, from the frame it was first seen to hold.
    struct Held {
        bool holding = false;
        double seconds = 0;
        void Update(bool now, float dt);
        bool Reached(float limit) const;
    };

    float NearestPoliceDistance(const SceneObject& car) const;
    float PlayerSpeed() const;  // km/h
    void Busted();
    void Escaped();
    void ShowNotice(SceneObject* panel, TextLabel* label, std::string text);
    Sequence HideNoticeLater(Ref<SceneObject> panel);

    Ref<SceneObject> player_;
    Ref<Rigidbody> playerBody_;
    Held busted_, escaping_;
    SequenceId notice_{};
};

}  // namespace carpark
