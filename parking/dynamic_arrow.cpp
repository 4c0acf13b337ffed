/*
 * Keeps a line drawn along the route from its agent to a tagged destination. OnStarted finds the
 * agent, the destination and the line; OnFrame compares both ends with those of the last
 * successful search and asks the agent for a new path just when they differ enough.
 */
#include "parking/dynamic_arrow.h"

#include "platform/core/engine.h"

namespace carpark {

void DynamicArrow::OnStarted() {
    m_Agent = object().Get<NavMeshAgent>();
    m_navMeshPath = NavMeshPath();
    if (!m_Agent) engine().log.Error("DynamicArrow on '" + object().name() + "' needs a NavMeshAgent on its object.");

    if (SceneObject* destination = engine().FindWithTag(destinationTag))
        destinationObject = destination;
    else
        engine().log.Error("Destination object with tag '" + destinationTag + "' not found.");

    if (SceneObject* line = engine().Find("LineRender")) {
        lineRenderer = line->Get<LineRenderer>();
        if (!lineRenderer) engine().log.Error("The object named 'LineRender' has no line renderer.");
    } else {
        engine().log.Error("LineRenderer object with name 'LineRender' not found.");
    }
}

void DynamicArrow::OnFrame() {
    SceneObject* destination = destinationObject.get();
    NavMeshAgent* agent = m_Agent.get();
    if (!destination || !agent) return;
    Vector3 from = agent->transform().Position();
    const Transform& destinationPose = destination->transform();
    if (!destinationKey_.Same(destinationPose)) {
        destinationAt_ = destinationPose.Position();
        destinationKey_.Take(destinationPose);
    }
    Vector3 to = destinationAt_;
    // Compares squares, so no root is needed: 0.4 m moved gives 0.16, within 0.25, and the line
    // stays; 0.6 m gives 0.36 and a search is due.
    if (searched_ && to == searchedTo_ && SqrMagnitude(from - searchedFrom_) <= researchDistance * researchDistance)
        return;
    // The line is looked at only once a search is due; without one nothing is searched.
    LineRenderer* line = lineRenderer.get();
    if (!line) return;
    // Cleared before the attempt, so a failed search leaves it false and the test above cannot
    // return early next frame.
    searched_ = false;
    m_navMeshPath.ClearCorners();
    if (!agent->CalculatePath(to, m_navMeshPath)) return;
    searched_ = true;
    searchedFrom_ = from;
    searchedTo_ = to;
    // A search that succeeds without corners counts as done but leaves the drawn line alone.
    if (!m_navMeshPath.corners.empty()) line->positions = m_navMeshPath.corners;
}

}  // namespace carpark
