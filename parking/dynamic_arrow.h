#pragma once
// Draws the route over the navigation mesh from its object to the destination (the object tagged
// "Target") on the line renderer of the object named "LineRender". The route is searched again
// once its object has moved more than `researchDistance` from where it was last searched from, or
// the destination moved; in between the line is the last route, which a fresh search would only
// move by about that much. Where no route is found the line keeps the last one, and the search is
// tried again the next frame.
#include <string>

#include "parking/pose_chain_key.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_path.h"
#include "platform/render/line_renderer.h"

namespace carpark {

class DynamicArrow : public Behaviour {
protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    static constexpr float researchDistance = 0.5f;  // m

    std::string destinationTag = "Target";
    Ref<LineRenderer> lineRenderer;
    Ref<NavMeshAgent> m_Agent;
    NavMeshPath m_navMeshPath;
    Ref<SceneObject> destinationObject;
    bool searched_ = false;  // a route was found from searchedFrom_ to searchedTo_
    Vector3 searchedFrom_;
    Vector3 searchedTo_;
    // The destination stands still on its course: its world position is worked out again only
    // when a pose up its chain changes.
    PoseChainKey destinationKey_;
    Vector3 destinationAt_;
};

}  // namespace carpark
