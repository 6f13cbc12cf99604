// Draws the map's scene on any wxDC (the window, a bitmap, an SVG file):
// the shapes that meet the view, the elements of a marked finding, then
// the legend of the symbols drawn, the scale bar and the north arrow.
#pragma once

#include <wx/dc.h>

#include "quillet/map/map_findings.h"
#include "quillet/map/map_scene.h"
#include "quillet/map/map_view.h"

void paint_map(wxDC& dc, const map::Scene& scene, const map::CMapView& view,
               const map::FindingView* marked = nullptr);
