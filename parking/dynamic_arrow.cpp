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
    LineRenderer* line = lineRenderer.get();
    NavMeshAgent* agent = m_Agent.get();
    if (!destination || !line || !agent) return;
    m_navMeshPath.ClearCorners();
    if (!agent->CalculatePath(destination->transform().Position(), m_navMeshPath)) return;
    if (!m_navMeshPath.corners.empty()) line->positions = m_navMeshPath.corners;
}

}  // namespace carpark
