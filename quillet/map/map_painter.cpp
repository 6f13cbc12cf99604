#include "quillet/map/map_painter.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "vexor/units.h"

using fsdata::MarkKind;
using map::Shape;
using map::Style;
using map::Vec2;

namespace {

// Screen coordinates are held well inside the range every DC takes.
constexpr double ScreenLimit = 1e5;
// Below this scale (pixels per metre) the labels of small marks are left out.
constexpr double LabelScale = 0.02;
// An airport whose extent is smaller than this on screen shows its ident.
constexpr double AirportIdentPixels = 60;
// With more shapes than this in view, point symbols are thinned to one per
// cell of this many pixels.
constexpr size_t ThinFrom = 20000;
constexpr int ThinCell = 6;

const wxColour Background(236, 240, 228);
const wxColour Ink(30, 30, 30);
// A marked finding: its elements outlined in this colour over a white
// halo, which stands out on every fill the map uses.
const wxColour MarkedColour(255, 0, 200);
// Marked points are ringed at least this wide on screen (pixels).
constexpr int MarkedRing = 9;

struct StyleLook {
  wxColour line, fill;
  const char* legend;
};

// One look per shape style, indexed by map::Style.
const StyleLook StyleLooks[] = {
    {wxColour(200, 50, 50), wxColour(200, 50, 50), nullptr},    // exclusion rectangle, hatched
    {wxColour(130, 50, 190), wxColour(130, 50, 190), nullptr},  // scenery.cfg exclusion, cross-hatched
    {wxColour(60, 110, 200), wxNullColour, "Geopolitical line"},
    {wxColour(170, 50, 170), wxNullColour, "Airspace boundary"},
    {wxColour(150, 150, 150), wxColour(205, 205, 205), "Apron"},
    {wxColour(160, 160, 160), wxNullColour, "Taxiway"},
    {wxColour(200, 130, 130), wxNullColour, "Closed taxiway"},
    {wxColour(255, 255, 255), wxColour(70, 70, 70), "Runway"},
    {wxNullColour, wxNullColour, nullptr},  // a hidden definition's runway: in its source's colour
    {wxColour(255, 255, 255), wxColour(95, 95, 95), "Helipad"},
    {wxColour(30, 110, 200), wxColour(200, 225, 250), "Parking"},
    {wxNullColour, wxNullColour, nullptr},
    {wxColour(125, 125, 125), wxNullColour, "Removed by a delete"},  // dashed
    {wxNullColour, wxNullColour, nullptr},
    {wxNullColour, wxNullColour, nullptr},
    {Ink, wxColour(255, 210, 0), nullptr},     // a library airport
    {Ink, wxColour(220, 30, 30), nullptr},     // an airport defined in more than one file
    {wxColour(150, 0, 0), wxNullColour, nullptr},  // the frame of an airport whose checks found errors
};
static_assert(std::size(StyleLooks) == map::kStyleCount);

// The colours of hidden definitions, by their row among the legend's
// sources; they repeat after the last.
const wxColour SourceColours[] = {
    wxColour(230, 110, 0), wxColour(200, 0, 160), wxColour(0, 110, 230), wxColour(0, 150, 90), wxColour(140, 90, 30),
};

const wxColour& source_colour(int source) {
  return SourceColours[static_cast<size_t>(std::max(source, 0)) % std::size(SourceColours)];
}

// The colours of the merged airport's files, the one in effect first;
// none near the marked finding's.
const wxColour FileColours[] = {
    wxColour(0, 95, 200), wxColour(225, 105, 0), wxColour(0, 140, 70), wxColour(125, 70, 185), wxColour(140, 95, 30),
};

const wxColour& file_colour(int source) {
  return FileColours[static_cast<size_t>(std::max(source, 0)) % std::size(FileColours)];
}

// The legend's samples of a map drawn by file: its kinds in grey.
const wxColour NeutralColour(105, 105, 105);

// `c` mixed towards white by `t` (0 to 1), or towards black by -t.
wxColour shade(const wxColour& c, double t) {
  const double target = t >= 0 ? 255 : 0, k = std::abs(t);
  const auto mix = [&](unsigned char v) { return static_cast<unsigned char>(std::lround(v + (target - v) * k)); };
  return wxColour(mix(c.Red()), mix(c.Green()), mix(c.Blue()));
}

// How a file's colour is worn by the kinds of part that take it: line and
// fill shaded from it (shade()); NoFill for a line alone.
constexpr double NoFill = 2;
const struct {
  Style style;
  double line, fill;
} FileTints[] = {
    {Style::Apron, 0.5, 0.82}, {Style::Taxiway, 0.4, NoFill}, {Style::Runway, 1.0, -0.3},
    {Style::Helipad, 1.0, -0.1}, {Style::Parking, 0.0, 0.7},
};

// Below this scale (pixels per metre) the library overview's airports
// carry no ident.
constexpr double OverviewLabelScale = 0.002;

struct MarkLook {
  wxColour colour;
  const char* legend;
};

// One look per point feature, indexed by MarkKind.
const MarkLook MarkLooks[] = {
    {wxColour(230, 120, 0), "Start"},
    {wxColour(200, 30, 30), "Tower"},
    {wxColour(0, 70, 160), "VOR"},
    {wxColour(0, 70, 160), "DME"},
    {wxColour(140, 50, 50), "NDB"},
    {wxColour(0, 140, 70), "ILS"},
    {wxColour(120, 60, 170), "Marker"},
    {wxColour(0, 120, 120), "Waypoint"},
    {wxColour(120, 90, 60), "Scenery object"},
    {wxColour(150, 100, 50), "Building"},
    {wxColour(210, 170, 0), "Taxiway sign"},
};
static_assert(std::size(MarkLooks) == fsdata::kMarkKindCount);

const StyleLook& look_of(Style style) { return StyleLooks[static_cast<size_t>(style)]; }

const MarkLook& look_of(MarkKind kind) { return MarkLooks[static_cast<size_t>(kind)]; }

wxPoint to_point(Vec2 v) {
  return {static_cast<int>(std::lround(std::clamp(v.x, -ScreenLimit, ScreenLimit))),
          static_cast<int>(std::lround(std::clamp(v.y, -ScreenLimit, ScreenLimit)))};
}

// A length on screen, at least one pixel and at most 2000 whatever the data.
int pixels(double metres, double scale) {
  return static_cast<int>(std::lround(std::clamp(metres * scale, 1.0, 2000.0)));
}

class CPainter {
 public:
  CPainter(wxDC& dc, const map::CMapView& view) : m_dc(dc), m_view(view) {}

  // Draws the shapes that meet the view. Lines and areas smaller than a
  // pixel are left out; when very many shapes are in view, point symbols
  // are thinned to one per few pixels, so a paint draws a bounded number
  // of shapes however large the document.
  void Shapes(const map::Scene& scene) {
    m_bySource = scene.bySource;
    // Marks and texts reach beyond their point by a few pixels.
    map::Box visible = m_view.Visible();
    const double margin = 40 / m_view.Scale();
    visible.minX -= margin, visible.minY -= margin, visible.maxX += margin, visible.maxY += margin;
    std::vector<const Shape*> inView;
    for (const Shape& shape : scene.shapes)
      if (shape.box.Intersects(visible) && !Tiny(shape)) {
        inView.push_back(&shape);
        Hold(shape, visible);
      }
    if (inView.size() <= ThinFrom) {
      for (const Shape* shape : inView) Draw(*shape);
      return;
    }
    const int columns = m_view.Width() / ThinCell + 1, rows = m_view.Height() / ThinCell + 1;
    std::vector<bool> taken(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (const Shape* shape : inView) {
      // The frame of an airport with errors follows its dot into the same
      // cell: it is never thinned away.
      if (shape->points.size() == 1 && shape->style != Style::ErrorAirport) {
        const Vec2 at = m_view.ToScreen(shape->points[0]);
        if (at.x < 0 || at.y < 0 || at.x >= m_view.Width() || at.y >= m_view.Height()) continue;
        const size_t cell = static_cast<size_t>(at.y / ThinCell) * static_cast<size_t>(columns) +
                            static_cast<size_t>(at.x / ThinCell);
        if (taken[cell]) continue;
        taken[cell] = true;
      }
      Draw(*shape);
    }
  }

  // The marked finding's elements, a ring for each point and a cross
  // at the finding's position, over everything else.
  void Marked(const map::FindingView& finding) {
    m_marked = true;
    for (const bool halo : {true, false}) {
      m_dc.SetPen(halo ? wxPen(*wxWHITE, 6) : wxPen(MarkedColour, 3));
      m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
      for (const map::Marking& mark : finding.marks) DrawMarking(mark);
      Cross(to_point(m_view.ToScreen(finding.at)));
    }
  }

  // The kinds of symbol this paint has drawn, nothing else.
  void Legend() {
    std::vector<std::pair<const char*, std::function<void(wxPoint)>>> rows;
    for (size_t i = 0; i < std::size(StyleLooks); ++i) {
      const Style style = static_cast<Style>(i);
      if (StyleLooks[i].legend && m_styles.test(i))
        rows.emplace_back(StyleLooks[i].legend, [this, style](wxPoint at) { Sample(style, at); });
    }
    for (size_t i = 0; i < std::size(MarkLooks); ++i) {
      const MarkKind kind = static_cast<MarkKind>(i);
      if (m_marks.test(i))
        rows.emplace_back(MarkLooks[i].legend,
                          [this, kind](wxPoint at) { Symbol(kind, at, 90, 10, {}, 0.5, MarkColour(NeutralColour)); });
    }
    if (m_marked)
      rows.emplace_back("Marked finding", [this](wxPoint at) {
        m_dc.SetPen(wxPen(MarkedColour, 2));
        m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
        m_dc.DrawCircle(at, 5);
      });
    if (rows.empty()) return;
    const int rowHeight = 15, width = 140;
    const wxRect box(8, 8, width, rowHeight * static_cast<int>(rows.size()) + 8);
    m_dc.SetPen(wxPen(wxColour(160, 160, 160)));
    m_dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
    m_dc.DrawRectangle(box);
    for (size_t i = 0; i < rows.size(); ++i) {
      const int y = box.y + 4 + rowHeight * static_cast<int>(i);
      rows[i].second(wxPoint(box.x + 16, y + rowHeight / 2));
      m_dc.SetTextForeground(Ink);
      m_dc.DrawText(rows[i].first, box.x + 32, y);
    }
  }

  // The library maps' own legend in the lower right corner, clear of the
  // airport in the middle: what is in effect, the hidden definitions by
  // file, the exclusions, the overview's dots.
  void LibraryLegend(const std::vector<map::LegendEntry>& legend) {
    if (legend.empty()) return;
    const int rowHeight = 15;
    int width = 140;
    for (const map::LegendEntry& entry : legend)
      width = std::max(width, m_dc.GetTextExtent(wxString::FromUTF8(entry.text)).x + 40);
    const int height = rowHeight * static_cast<int>(legend.size()) + 8;
    const wxRect box(m_view.Width() - width - 8, m_view.Height() - height - 8, width, height);
    m_dc.SetPen(wxPen(wxColour(160, 160, 160)));
    m_dc.SetBrush(wxBrush(wxColour(255, 255, 255)));
    m_dc.DrawRectangle(box);
    for (size_t i = 0; i < legend.size(); ++i) {
      const int y = box.y + 4 + rowHeight * static_cast<int>(i);
      LibrarySample(legend[i], wxPoint(box.x + 16, y + rowHeight / 2));
      m_dc.SetTextForeground(Ink);
      m_dc.DrawText(wxString::FromUTF8(legend[i].text), box.x + 32, y);
    }
  }

  // A bar of a round number of metres and one of feet, about 120 pixels.
  void ScaleBar() {
    const int x = 12, y = m_view.Height() - 40;
    ScaleLine(x, y, 1.0, "m", "km", 1000.0);
    ScaleLine(x, y + 18, 1 / kFeetPerMetre, "ft", nullptr, 0);
  }

  void NorthArrow() {
    const int x = m_view.Width() - 24, y = 16;
    m_dc.SetPen(wxPen(Ink, 2));
    m_dc.SetBrush(wxBrush(Ink));
    const wxPoint head[] = {{x, y}, {x - 6, y + 14}, {x + 6, y + 14}};
    m_dc.DrawPolygon(3, head);
    m_dc.DrawLine(x, y + 14, x, y + 30);
    m_dc.SetTextForeground(Ink);
    m_dc.DrawText("N", x - m_dc.GetTextExtent("N").x / 2, y + 32);
  }

 private:
  // Notes the kind of symbol `shape` is drawn with, for the legend. A
  // long line (a boundary around the airport) counts only where one of
  // its segments comes into view.
  void Hold(const Shape& shape, const map::Box& visible) {
    if (shape.points.size() > 2 && (shape.style == Style::Geopol || shape.style == Style::Boundary)) {
      bool meets = false;
      for (size_t i = 1; i < shape.points.size() && !meets; ++i) {
        map::Box segment;
        segment.Add(shape.points[i - 1]);
        segment.Add(shape.points[i]);
        meets = segment.Intersects(visible);
      }
      if (!meets) return;
    }
    m_styles.set(static_cast<size_t>(shape.style));
    if (shape.style == Style::Mark) m_marks.set(static_cast<size_t>(shape.mark));
  }

  void DrawMarking(const map::Marking& mark) {
    std::vector<wxPoint> points;
    for (const Vec2 p : mark.points) points.push_back(to_point(m_view.ToScreen(p)));
    if (points.size() == 1) {
      m_dc.DrawCircle(points[0], std::max(MarkedRing, pixels(mark.size, m_view.Scale()) + 3));
    } else if (mark.closed) {
      m_dc.DrawPolygon(static_cast<int>(points.size()), points.data());
    } else {
      m_dc.DrawLines(static_cast<int>(points.size()), points.data());
      for (const wxPoint& end : {points.front(), points.back()}) m_dc.DrawCircle(end, 4);
    }
  }

  // A cross of four strokes around `at`, open in the middle.
  void Cross(wxPoint at) {
    constexpr int Inner = 5, Outer = 16;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      m_dc.DrawLine(at.x + dx * Inner, at.y + dy * Inner, at.x + dx * Outer, at.y + dy * Outer);
  }

  // Lines and areas below a pixel on screen.
  bool Tiny(const Shape& shape) const {
    if (shape.points.size() < 2) return false;
    const double span = std::max(shape.box.maxX - shape.box.minX, shape.box.maxY - shape.box.minY);
    return span * m_view.Scale() < 1.0;
  }

  // The look of `style`, in the colour `colour` when the map is drawn by
  // file and the style takes a file's colour.
  StyleLook LookOf(Style style, const wxColour& colour) const {
    StyleLook look = look_of(style);
    if (!m_bySource) return look;
    for (const auto& tint : FileTints)
      if (tint.style == style) {
        look.line = shade(colour, tint.line);
        look.fill = tint.fill == NoFill ? wxNullColour : shade(colour, tint.fill);
      }
    return look;
  }

  // A mark's colour on a map drawn by file; null: its kind's.
  wxColour MarkColour(const wxColour& colour) const { return m_bySource ? colour : wxNullColour; }

  void Draw(const Shape& shape) {
    const double scale = m_view.Scale();
    std::vector<wxPoint> points;
    points.reserve(shape.points.size());
    for (Vec2 p : shape.points) points.push_back(to_point(m_view.ToScreen(p)));
    const StyleLook look = LookOf(shape.style, file_colour(shape.source));
    switch (shape.style) {
      case Style::Geopol:
      case Style::Boundary:
        m_dc.SetPen(wxPen(look.line, shape.style == Style::Boundary ? 2 : 1));
        m_dc.DrawLines(static_cast<int>(points.size()), points.data());
        break;
      case Style::Taxiway:
      case Style::ClosedTaxiway:
        m_dc.SetPen(wxPen(look.line, pixels(shape.size, scale)));
        m_dc.DrawLines(static_cast<int>(points.size()), points.data());
        if (shape.size * scale >= 6) {  // a centre line once there is room
          m_dc.SetPen(wxPen(wxColour(240, 200, 40), 1));
          m_dc.DrawLines(static_cast<int>(points.size()), points.data());
        }
        break;
      case Style::Apron:
      case Style::Runway:
      case Style::Helipad:
        m_dc.SetPen(wxPen(look.line.IsOk() ? look.line : look.fill, 1));
        m_dc.SetBrush(wxBrush(look.fill));
        m_dc.DrawPolygon(static_cast<int>(points.size()), points.data());
        if (shape.style == Style::Helipad && !shape.label.empty()) CentredText(shape.label, points, *wxWHITE);
        break;
      case Style::Parking: {
        m_dc.SetPen(wxPen(look.line, 1));
        m_dc.SetBrush(wxBrush(look.fill));
        m_dc.DrawCircle(points[0], std::max(2, pixels(shape.size, scale)));
        if (scale >= LabelScale * 10) Label(shape.label, points[0], look.line);
        break;
      }
      case Style::Mark:
        Symbol(shape.mark, points[0], shape.heading, shape.spread, Labelled(shape.mark, scale) ? shape.label : "", 1,
               MarkColour(file_colour(shape.source)));
        break;
      case Style::RemovedPart:
        Removed(look, points, shape.size * scale);
        break;
      case Style::RunwayNumber:
        if (scale >= LabelScale) Boxed(shape.label, points[0]);
        break;
      case Style::Exclusion:
      case Style::CfgExclusion:
        m_dc.SetPen(wxPen(look.line, 1));
        m_dc.SetBrush(wxBrush(look.fill, shape.style == Style::Exclusion ? wxBRUSHSTYLE_BDIAGONAL_HATCH
                                                                         : wxBRUSHSTYLE_CROSSDIAG_HATCH));
        m_dc.DrawPolygon(static_cast<int>(points.size()), points.data());
        break;
      case Style::HiddenRunway:
        m_dc.SetPen(wxPen(source_colour(shape.source), 2, wxPENSTYLE_SHORT_DASH));
        m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
        m_dc.DrawPolygon(static_cast<int>(points.size()), points.data());
        break;
      case Style::LibraryAirport:
      case Style::ConflictedAirport:
        Dot(shape.style, points[0]);
        if (scale >= OverviewLabelScale) Label(shape.label, points[0], Ink);
        break;
      case Style::ErrorAirport:
        ErrorFrame(points[0]);
        break;
      case Style::AirportName: {
        const double span = std::max(shape.box.maxX - shape.box.minX, shape.box.maxY - shape.box.minY);
        if (span * scale < AirportIdentPixels) {
          m_dc.SetPen(wxPen(Ink));
          m_dc.SetBrush(wxBrush(wxColour(255, 210, 0)));
          m_dc.DrawCircle(points[0], 4);
          Label(shape.label, points[0], Ink);
        }
        break;
      }
    }
  }

  // Navaids keep their idents at every scale; starts, towers and signs
  // only close up; scenery objects and buildings are small marks without
  // a text.
  static bool Labelled(MarkKind kind, double scale) {
    switch (kind) {
      case MarkKind::Vor:
      case MarkKind::Ndb:
      case MarkKind::Ils:
      case MarkKind::Marker:
      case MarkKind::Waypoint:
        return true;
      case MarkKind::SceneryObject:
      case MarkKind::Building:
        return false;
      default:
        return scale >= LabelScale;
    }
  }

  void CentredText(const std::string& text, const std::vector<wxPoint>& polygon, const wxColour& colour) {
    wxPoint sum(0, 0);
    for (const wxPoint& p : polygon) sum += p;
    const int n = static_cast<int>(polygon.size());
    const wxPoint centre(sum.x / n, sum.y / n);
    const wxSize size = m_dc.GetTextExtent(wxString::FromUTF8(text));
    m_dc.SetTextForeground(colour);
    m_dc.DrawText(wxString::FromUTF8(text), centre.x - size.x / 2, centre.y - size.y / 2);
  }

  void Label(const std::string& text, wxPoint at, const wxColour& colour) {
    if (text.empty()) return;
    m_dc.SetTextForeground(colour);
    m_dc.DrawText(wxString::FromUTF8(text), at.x + 7, at.y - 6);
  }

  // A runway number in a small white box centred on its point.
  void Boxed(const std::string& text, wxPoint at) {
    const wxString label = wxString::FromUTF8(text);
    const wxSize size = m_dc.GetTextExtent(label);
    m_dc.SetPen(wxPen(Ink));
    m_dc.SetBrush(wxBrush(*wxWHITE));
    m_dc.DrawRectangle(at.x - size.x / 2 - 2, at.y - size.y / 2 - 1, size.x + 4, size.y + 2);
    m_dc.SetTextForeground(Ink);
    m_dc.DrawText(label, at.x - size.x / 2, at.y - size.y / 2);
  }

  // A point on the screen `length` pixels from `at` along a heading.
  static wxPoint Along(wxPoint at, double heading, double length) {
    const Vec2 d = map::heading_vector(heading);
    return {at.x + static_cast<int>(std::lround(d.x * length)), at.y - static_cast<int>(std::lround(d.y * length))};
  }

  // A part a delete removed, greyed and dashed by its shape: an area, a
  // line, or a ring of `radius` pixels (at least a small one).
  void Removed(const StyleLook& look, const std::vector<wxPoint>& points, double radius) {
    m_dc.SetPen(wxPen(look.line, 2, wxPENSTYLE_SHORT_DASH));
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (points.size() > 2) m_dc.DrawPolygon(static_cast<int>(points.size()), points.data());
    else if (points.size() == 2) m_dc.DrawLine(points[0], points[1]);
    else if (points.size() == 1)
      m_dc.DrawCircle(points[0], static_cast<int>(std::lround(std::clamp(radius, 4.0, 2000.0))));
  }

  // The square frame around an airport of the overview whose checks
  // found errors.
  void ErrorFrame(wxPoint at, int half = 11) {
    m_dc.SetPen(wxPen(look_of(Style::ErrorAirport).line, 2));
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    m_dc.DrawRectangle(at.x - half, at.y - half, 2 * half + 1, 2 * half + 1);
  }

  // A mark's symbol; `size` shrinks it for the legend; `colour`, when set,
  // stands for its kind's.
  void Symbol(MarkKind kind, wxPoint at, double heading, double spread, const std::string& label, double size = 1,
              const wxColour& colour = wxNullColour) {
    MarkLook look = look_of(kind);
    if (colour.IsOk()) look.colour = colour;
    m_dc.SetPen(wxPen(look.colour, 2));
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    switch (kind) {
      case MarkKind::Vor: {
        wxPoint hexagon[6];
        for (int i = 0; i < 6; ++i) hexagon[i] = Along(at, 30 + 60 * i, 7);
        m_dc.DrawPolygon(6, hexagon);
        m_dc.DrawCircle(at, 1);
        break;
      }
      case MarkKind::Dme:
        m_dc.DrawRectangle(at.x - 5, at.y - 5, 11, 11);
        break;
      case MarkKind::Ndb:
        m_dc.DrawCircle(at, 6);
        m_dc.DrawCircle(at, 2);
        break;
      case MarkKind::Ils: {
        // The course comes in from the approach side: the feather points away
        // from the heading flown.
        const double back = heading + 180, half = std::clamp(spread / 2, 0.5, 20.0), length = 60 * size * size;
        const wxPoint feather[] = {at, Along(at, back - half, length), Along(at, back + half, length)};
        m_dc.DrawPolygon(3, feather);
        m_dc.DrawLine(at, Along(at, back, length));
        break;
      }
      case MarkKind::Marker:
        m_dc.DrawEllipse(at.x - 7, at.y - 4, 15, 9);
        break;
      case MarkKind::Waypoint: {
        const wxPoint triangle[] = {{at.x, at.y - 6}, {at.x - 6, at.y + 5}, {at.x + 6, at.y + 5}};
        m_dc.DrawPolygon(3, triangle);
        break;
      }
      case MarkKind::Tower:
        m_dc.SetBrush(wxBrush(look.colour));
        m_dc.DrawCircle(at, 4);
        m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
        m_dc.DrawCircle(at, 7);
        break;
      case MarkKind::Start: {
        const wxPoint arrow[] = {Along(at, heading, 8), Along(at, heading + 140, 6), Along(at, heading - 140, 6)};
        m_dc.SetBrush(wxBrush(look.colour));
        m_dc.DrawPolygon(3, arrow);
        break;
      }
      case MarkKind::SceneryObject:
        m_dc.SetPen(wxPen(look.colour, 1));
        m_dc.DrawRectangle(at.x - 3, at.y - 3, 7, 7);
        break;
      case MarkKind::Building:
        m_dc.SetPen(wxPen(look.colour, 1));
        m_dc.SetBrush(wxBrush(look.colour));
        m_dc.DrawRectangle(at.x - 3, at.y - 3, 7, 7);
        break;
      case MarkKind::TaxiwaySign:
        m_dc.SetPen(wxPen(Ink, 1));
        m_dc.SetBrush(wxBrush(look.colour));
        m_dc.DrawRectangle(at.x - 4, at.y - 2, 9, 5);
        break;
    }
    Label(label, at, look.colour);
  }

  void Sample(Style style, wxPoint at) {
    const StyleLook look = LookOf(style, NeutralColour);
    if (style == Style::RemovedPart) {
      m_dc.SetPen(wxPen(look.line, 2, wxPENSTYLE_SHORT_DASH));
      m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
      m_dc.DrawRectangle(at.x - 8, at.y - 4, 17, 9);
      return;
    }
    m_dc.SetPen(wxPen(look.line.IsOk() ? look.line : look.fill, style == Style::Taxiway ? 4 : 2));
    m_dc.SetBrush(look.fill.IsOk() ? wxBrush(look.fill) : *wxTRANSPARENT_BRUSH);
    if (look.fill.IsOk()) m_dc.DrawRectangle(at.x - 8, at.y - 4, 17, 9);
    else m_dc.DrawLine(at.x - 8, at.y, at.x + 9, at.y);
  }

  // A library airport: a dot, larger and red with a ring when the airport
  // is defined in more than one file.
  void Dot(Style style, wxPoint at) {
    const StyleLook& look = look_of(style);
    m_dc.SetPen(wxPen(look.line));
    m_dc.SetBrush(wxBrush(look.fill));
    if (style == Style::ConflictedAirport) {
      m_dc.DrawCircle(at, 5);
      m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
      m_dc.SetPen(wxPen(look.fill, 2));
      m_dc.DrawCircle(at, 8);
    } else {
      m_dc.DrawCircle(at, 3);
    }
  }

  void LibrarySample(const map::LegendEntry& entry, wxPoint at) {
    const StyleLook& look = look_of(entry.style);
    if (entry.file) {  // a block of the file's colour
      m_dc.SetPen(wxPen(file_colour(entry.source)));
      m_dc.SetBrush(wxBrush(file_colour(entry.source)));
      m_dc.DrawRectangle(at.x - 8, at.y - 5, 17, 11);
      return;
    }
    switch (entry.style) {
      case Style::Exclusion:
      case Style::CfgExclusion:
        m_dc.SetPen(wxPen(look.line, 1));
        m_dc.SetBrush(wxBrush(look.fill, entry.style == Style::Exclusion ? wxBRUSHSTYLE_BDIAGONAL_HATCH
                                                                         : wxBRUSHSTYLE_CROSSDIAG_HATCH));
        m_dc.DrawRectangle(at.x - 8, at.y - 5, 17, 11);
        break;
      case Style::HiddenRunway:
        m_dc.SetPen(wxPen(source_colour(entry.source), 2, wxPENSTYLE_SHORT_DASH));
        m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
        m_dc.DrawRectangle(at.x - 8, at.y - 4, 17, 9);
        break;
      case Style::LibraryAirport:
      case Style::ConflictedAirport:
        Dot(entry.style, at);
        break;
      case Style::ErrorAirport:
        Dot(Style::LibraryAirport, at);
        ErrorFrame(at, 6);
        break;
      default:
        Sample(entry.style, at);
        break;
    }
  }

  void ScaleLine(int x, int y, double metresPerUnit, const char* unit, const char* bigUnit, double bigMetres) {
    const double target = 120 / m_view.Scale() / metresPerUnit;  // units for 120 pixels
    double nice = std::pow(10.0, std::floor(std::log10(target)));
    for (const double step : {5.0, 2.0}) {
      if (nice * step <= target) {
        nice *= step;
        break;
      }
    }
    const int length = static_cast<int>(std::lround(nice * metresPerUnit * m_view.Scale()));
    m_dc.SetPen(wxPen(Ink, 2));
    m_dc.DrawLine(x, y, x + length, y);
    m_dc.DrawLine(x, y - 4, x, y + 1);
    m_dc.DrawLine(x + length, y - 4, x + length, y + 1);
    const double metres = nice * metresPerUnit;
    wxString text;
    if (bigUnit && metres >= bigMetres) text.Printf("%g %s", metres / bigMetres, bigUnit);
    else text.Printf("%g %s", nice, unit);
    m_dc.SetTextForeground(Ink);
    m_dc.DrawText(text, x + length + 6, y - 8);
  }

  wxDC& m_dc;
  const map::CMapView& m_view;
  std::bitset<map::kStyleCount> m_styles;       // the styles of the shapes in view
  std::bitset<fsdata::kMarkKindCount> m_marks;  // the kinds of their marks
  bool m_marked = false;
  bool m_bySource = false;  // the parts wear their files' colours
};

}  // namespace

void paint_map(wxDC& dc, const map::Scene& scene, const map::CMapView& view, const map::FindingView* marked) {
  dc.SetBackground(wxBrush(Background));
  dc.Clear();
  dc.SetFont(wxFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS)));
  CPainter painter(dc, view);
  painter.Shapes(scene);
  if (marked) painter.Marked(*marked);
  painter.Legend();
  painter.LibraryLegend(scene.legend);
  painter.ScaleBar();
  painter.NorthArrow();
}
