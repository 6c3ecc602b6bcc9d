/*
 * Takes the map that a generated fragments view reads.
 */
#include "Api/GraphQL/FragmentView.h"

namespace tarnvik::api {

FragmentView::FragmentView(ResponseMap responseMap) : m_responseMap(std::move(responseMap))
{
}

} // namespace tarnvik::api
